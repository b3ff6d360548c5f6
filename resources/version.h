/* The product's name, version and maker: the one place that holds them, for the version
   resource, the About box and the preferences dialog. Plain definitions, read by the resource
   compiler, the C++ compiler and tools/make_dist.sh alike. */
#pragma once

#define MORVANE_PRODUCT "Morvane"
#define MORVANE_VERSION "2.0"
#define MORVANE_VERSION_NUMBERS 2, 0, 0, 0
#define MORVANE_VERSION_TEXT "2.0.0.0"
#define MORVANE_MAKER "Velquist"
/* The maker's notice, whole and as the About box's first line shows it (the maker follows). */
#define MORVANE_COPYRIGHT "Copyright (c) 2001-2026 Velquist"
#define MORVANE_COPYRIGHT_YEARS "Copyright (c) 2001-2026"
/* The short notice of the preferences dialog's label, which must end before its OK button. */
#define MORVANE_NOTICE_SHORT "(c) 2001-2026"
#define MORVANE_WEB "http://www.example.com/morvane/"
#define MORVANE_DESCRIPTION "Morvane memory monitor"
