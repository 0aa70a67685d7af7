#pragma once

#include "shell/TaskCommand.h"

// Which task window each menu command of the main window shows.
TaskCommandTable TaskCommands();
