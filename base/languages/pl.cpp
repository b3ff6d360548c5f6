// Polish, in the terms of Polish Windows.
#include "base/translation.h"

namespace morvane {
namespace {

constexpr Translation kTexts[] = {
    {"&About...", "&Informacje..."},
    {"&Show Details", "Pokaż &szczegóły"},
    {"&Preferences...", "&Preferencje..."},
    {"&Quit", "&Zakończ"},
    {"&Cancel", "&Anuluj"},
    {"Ctrl+%s", "Ctrl+%s"},
    {"About Morvane...", "Informacje o Morvane..."},
    {"Morvane Preferences...", "Preferencje Morvane..."},
    {"Memory Details", "Szczegóły pamięci"},
    {" Scheme Options ", " Opcje schematów "},
    {"Schemes folder :", "Folder schematów:"},
    {"Schemes", "Schematy"},
    {"Schemes folder", "Folder schematów"},
    {"Choose the schemes folder", "Wybierz folder schematów"},
    {"High contrast is on: the strip\rshows the built-in scheme.",
     "Duży kontrast włączony: pasek\rpokazuje wbudowany schemat."},
    {" Timer Options ", " Opcje czasomierza "},
    {"Refresh delay :", "Odświeżanie:"},
    {"(ms)", "(ms)"},
    {"Refresh delay (ms)", "Interwał odświeżania (ms)"},
    {"Refresh delay", "Interwał odświeżania"},
    {" Position Options ", " Opcje położenia "},
    {"Don't move !", "Nie ruszaj!"},
    {"Top edge", "Górna krawędź"},
    {"Left edge", "Lewa krawędź"},
    {"Right edge", "Prawa krawędź"},
    {"Bottom edge", "Dolna krawędź"},
    {"Stay Always On Top", "Zawsze na wierzchu"},
    {"Fix position on :", "Przypnij do:"},
    {"OK", "OK"},
    {"Cancel", "Anuluj"},
    {"Apply", "Zastosuj"},
    {" Schemes Folder ", " Folder schematów "},
    {"Folders", "Foldery"},
    {" Other Options ", " Inne opcje "},
    {"Start with &Windows", "Uruchamiaj z &Windows"},
    {"Starts Morvane when you log on to Windows",
     "Uruchamia Morvane po zalogowaniu do systemu Windows"},
    {"&Hide while a program is full screen", "&Ukrywaj w trybie pełnoekranowym"},
    {"Warn when memory &use reaches", "&Ostrzegaj przy użyciu pamięci od"},
    {"A balloon at the tray icon when memory use reaches the level",
     "Dymek przy ikonie w obszarze powiadomień, gdy użycie pamięci osiągnie ten próg"},
    {"1 to 99 %", "Od 1 do 99%"},
    {"Warning level (%)", "Próg ostrzeżenia (%)"},
    {"Show the &load in the tray icon", "&Pokaż obciążenie na ikonie powiadomień"},
    {"&Opacity :", "&Krycie:"},
    {"How opaque the strip is, 20 % to 100 %", "Stopień krycia paska, od 20% do 100%"},
    {"Opacity (%)", "Krycie (%)"},
    {"Let &clicks through the strip", "Przepuszczaj k&liknięcia przez pasek"},
    {"The strip takes no mouse input: its menu is the tray icon's, or the hot key's",
     "Pasek nie reaguje na mysz: jego menu otwiera ikona w obszarze powiadomień lub skrót "
     "klawiszowy"},
    {"Menu hot &key :", "&Skrót menu:"},
    {"Press it anywhere: the strip comes forward and opens its menu",
     "Naciśnij go w dowolnym miejscu: pasek wysunie się na wierzch i otworzy swoje menu"},
    {"Menu hot key", "Skrót klawiszowy menu"},
    {"Held by another program", "Zajęty przez inny program"},
    {"Lan&guage :", "&Język:"},
    {"(Windows)", "(Windows)"},
    {"Total Memory :", "Pamięć ogółem:"},
    {"Load :", "Obciążenie:"},
    {"Free :", "Wolne:"},
    {" Kb", " KB"},
    {"Copy me in the clipboard", "Skopiuj do schowka"},
    {"Web address", "Adres internetowy"},
    {"Morvane - %s% Load / %s% Free", "Morvane – obciążenie %s% / wolne %s%"},
    {"Memory use is at %s %", "Użycie pamięci wynosi %s%"},
    {"Invalid data type for '%s'", "Nieprawidłowy typ danych dla „%s”"},
    {"Failed to create key %s", "Nie można utworzyć klucza %s"},
    {"Failed to set data for '%s'", "Nie można ustawić danych dla „%s”"},
    {"Failed to delete '%s'", "Nie można usunąć „%s”"},
    {"Failed to write file %s", "Nie można zapisać pliku %s"},
    {"'%s' is not a valid integer value", "„%s” nie jest prawidłową liczbą całkowitą"},
    {"Cannot make a visible window modal", "Nie można uczynić widocznego okna modalnym"},
    {"Bitmap image is not valid", "Obraz mapy bitowej jest nieprawidłowy"},
    {"Invalid class typecast", "Nieprawidłowe rzutowanie typu klasy"},
    {"List index out of bounds (%s)", "Indeks listy poza zakresem (%s)"},
    {"Cannot open file \"%s\". %s", "Nie można otworzyć pliku „%s”. %s"},
    {"Cannot read file \"%s\". %s", "Nie można odczytać pliku „%s”. %s"},
};

constexpr auto kPacked = Pack<kTexts>();

// The check boxes of the other options run as wide as the group needs for their texts.
constexpr Placement kPlacements[] = {
    {"TDPrefs", "CheckTrayLoad", 10, 78, 300, 17},
};

}  // namespace

extern const Language kPolish = {
    "pl",          "Polski",        kPacked.chars.data(), kPlacements,
    Script::Latin, kPacked.missing, kPacked.repeated,
};

}  // namespace morvane
