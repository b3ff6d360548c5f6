/* Asks a running Morvane to close as a user's close does, so that it stores its settings: posts
   WM_CLOSE to every strip window (class "TMorvane") of the session. Used by tools/run.sh.
   Exit code 0 when a strip was asked, 1 when there was none. */
#include <windows.h>

int main(void) {
    int asked = 0;
    HWND strip = NULL;
    while ((strip = FindWindowExW(NULL, strip, L"TMorvane", NULL)) != NULL) {
        if (PostMessageW(strip, WM_CLOSE, 0, 0)) asked = 1;
    }
    return asked ? 0 : 1;
}
