/* Resource identifiers, shared by the program's code and its resource script. */
#pragma once

#define IDI_MAIN 1
#define IDI_TRAY 2
/* Raw bitmap files (RCDATA), decoded by the program's own decoder. */
#define IDB_HEADER 3
#define IDB_LOGO 4
