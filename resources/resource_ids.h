/* Resource identifiers, shared by the program's code and its resource script. */
#pragma once

#define IDI_MAIN 1
#define IDI_TRAY 2
