#pragma once

class AppDelegate;

// Called by the platform glue when the library is loaded: writes one log line
// and creates the application delegate (which turns music on). A second call,
// as after a reload, replaces the delegate.
AppDelegate& nativeStart();
// The delegate made by nativeStart(), or null before it ran.
AppDelegate* appDelegate();
