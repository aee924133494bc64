#pragma once
#include "game/activities/PendingActivity.h"

using Play1 = PendingActivity<1>;
