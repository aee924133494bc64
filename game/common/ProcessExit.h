#pragma once
#include <functional>

// Ends the process with a status. The desktop program and the tests install
// their own handler; by default it is std::exit.
void exitProcess(int status);
void setProcessExitHandler(std::function<void(int)> handler);
