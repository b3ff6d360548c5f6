/* The product's name, version and maker, in one place for the resource script and the code. */
#pragma once

#define MORVANE_PRODUCT "Morvane"
#define MORVANE_VERSION "2.0"
#define MORVANE_VERSION_FULL "2.0.0.0"
#define MORVANE_VERSION_NUMBERS 2, 0, 0, 0
#define MORVANE_MAKER "Velquist"
/* The notice's two lines: the years, then the maker. */
#define MORVANE_COPYRIGHT "Copyright (c) 2001-2026"
#define MORVANE_NOTICE MORVANE_COPYRIGHT " " MORVANE_MAKER
#define MORVANE_WEB_ADDRESS "http://www.example.com/morvane/"
