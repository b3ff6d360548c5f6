/* The product's name, version and maker: the one place that holds them, for the version
   resource, the About box and the preferences dialog. Plain definitions, read by the resource
   compiler and the C++ compiler alike. */
#pragma once

#define MORVANE_PRODUCT "Morvane"
#define MORVANE_VERSION "2.0"
#define MORVANE_VERSION_NUMBERS 2, 0, 0, 0
#define MORVANE_VERSION_TEXT "2.0.0.0"
#define MORVANE_MAKER "Velquist"
#define MORVANE_COPYRIGHT "Copyright (c) 2001-2026 Velquist"
#define MORVANE_WEB "http://www.example.com/morvane/"
#define MORVANE_DESCRIPTION "Morvane memory monitor"
