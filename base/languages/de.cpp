// German, in the terms of German Windows.
#include "base/translation.h"

namespace morvane {
namespace {

constexpr Translation kTexts[] = {
    {"&About...", "&Info..."},
    {"&Show Details", "&Details anzeigen"},
    {"&Preferences...", "&Einstellungen..."},
    {"&Quit", "&Beenden"},
    {"&Cancel", "&Abbrechen"},
    {"Ctrl+%s", "Strg+%s"},
    {"About Morvane...", "Info über Morvane..."},
    {"Morvane Preferences...", "Morvane-Einstellungen..."},
    {"Memory Details", "Speicherdetails"},
    {" Scheme Options ", " Schemaoptionen "},
    {"Schemes folder :", "Schemaordner:"},
    {"Schemes", "Schemata"},
    {"Schemes folder", "Schemaordner"},
    {"Choose the schemes folder", "Schemaordner auswählen"},
    {"High contrast is on: the strip\rshows the built-in scheme.",
     "Hoher Kontrast ist aktiv: Die Leiste\rzeigt das integrierte Schema."},
    {" Timer Options ", " Zeitgeberoptionen "},
    {"Refresh delay :", "Intervall:"},
    {"(ms)", "(ms)"},
    {"Refresh delay (ms)", "Aktualisierungsintervall (ms)"},
    {"Refresh delay", "Aktualisierungsintervall"},
    {" Position Options ", " Positionsoptionen "},
    {"Don't move !", "Nicht verschieben!"},
    {"Top edge", "Oberer Rand"},
    {"Left edge", "Linker Rand"},
    {"Right edge", "Rechter Rand"},
    {"Bottom edge", "Unterer Rand"},
    {"Stay Always On Top", "Immer im Vordergrund"},
    {"Fix position on :", "Anheften an:"},
    {"OK", "OK"},
    {"Cancel", "Abbrechen"},
    {"Apply", "Übernehmen"},
    {" Schemes Folder ", " Schemaordner "},
    {"Folders", "Ordner"},
    {" Other Options ", " Weitere Optionen "},
    {"Start with &Windows", "Mit &Windows starten"},
    {"Starts Morvane when you log on to Windows", "Startet Morvane bei der Anmeldung an Windows"},
    {"&Hide while a program is full screen", "Bei &Vollbildprogrammen ausblenden"},
    {"Warn when memory &use reaches", "Warnen bei Speicher&auslastung ab"},
    {"A balloon at the tray icon when memory use reaches the level",
     "Eine Sprechblase am Symbol im Infobereich, sobald die Speicherauslastung den Wert erreicht"},
    {"1 to 99 %", "1 bis 99 %"},
    {"Warning level (%)", "Warnschwelle (%)"},
    {"Show the &load in the tray icon", "Aus&lastung im Infobereich zeigen"},
    {"&Opacity :", "&Deckkraft:"},
    {"How opaque the strip is, 20 % to 100 %", "Wie deckend die Leiste ist, 20 % bis 100 %"},
    {"Opacity (%)", "Deckkraft (%)"},
    {"Let &clicks through the strip", "&Klicks durch die Leiste durchlassen"},
    {"The strip takes no mouse input: its menu is the tray icon's, or the hot key's",
     "Die Leiste nimmt keine Mauseingaben an: Ihr Menü öffnen das Symbol im Infobereich und die "
     "Tastenkombination"},
    {"Menu hot &key :", "&Menütaste:"},
    {"Press it anywhere: the strip comes forward and opens its menu",
     "Überall drücken: Die Leiste kommt nach vorn und öffnet ihr Menü"},
    {"Menu hot key", "Tastenkombination für das Menü"},
    {"Held by another program", "Von anderem Programm belegt"},
    {"Lan&guage :", "&Sprache:"},
    {"(Windows)", "(Windows)"},
    {"Total Memory :", "Gesamt:"},
    {"Load :", "Auslastung:"},
    {"Free :", "Frei:"},
    {" Kb", " KB"},
    {"Copy me in the clipboard", "In die Zwischenablage kopieren"},
    {"Web address", "Webadresse"},
    {"Morvane - %s% Load / %s% Free", "Morvane - %s % Auslastung / %s % frei"},
    {"Memory use is at %s %", "Die Speicherauslastung beträgt %s %"},
    {"Invalid data type for '%s'", "Ungültiger Datentyp für „%s“"},
    {"Failed to create key %s", "Schlüssel %s konnte nicht erstellt werden"},
    {"Failed to set data for '%s'", "Daten für „%s“ konnten nicht gesetzt werden"},
    {"Failed to delete '%s'", "„%s“ konnte nicht gelöscht werden"},
    {"Failed to write file %s", "Datei %s konnte nicht geschrieben werden"},
    {"'%s' is not a valid integer value", "„%s“ ist kein gültiger Ganzzahlwert"},
    {"Cannot make a visible window modal", "Ein sichtbares Fenster kann nicht modal werden"},
    {"Bitmap image is not valid", "Das Bitmap-Bild ist ungültig"},
    {"Invalid class typecast", "Ungültige Typumwandlung"},
    {"List index out of bounds (%s)", "Listenindex außerhalb des gültigen Bereichs (%s)"},
    {"Cannot open file \"%s\". %s", "Datei „%s“ kann nicht geöffnet werden. %s"},
    {"Cannot read file \"%s\". %s", "Datei „%s“ kann nicht gelesen werden. %s"},
};

constexpr auto kPacked = Pack<kTexts>();

// "Nicht verschieben!" needs the width of the edge picker above it: the two check boxes beneath
// the picker a few pixels lower, as wide as the group.
constexpr Placement kPlacements[] = {
    {"TDPrefs", "CheckNoMove", 10, 87, 165, 17},
    {"TDPrefs", "CheckAot", 10, 104, 165, 17},
};

}  // namespace

extern const Language kGerman = {
    "de",          "Deutsch",       kPacked.chars.data(), kPlacements,
    Script::Latin, kPacked.missing, kPacked.repeated,
};

}  // namespace morvane
