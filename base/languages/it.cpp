// Italian, in the terms of Italian Windows.
#include "base/translation.h"

namespace morvane {
namespace {

constexpr Translation kTexts[] = {
    {"&About...", "&Informazioni su..."},
    {"&Show Details", "&Mostra dettagli"},
    {"&Preferences...", "&Preferenze..."},
    {"&Quit", "&Esci"},
    {"&Cancel", "&Annulla"},
    {"Ctrl+%s", "CTRL+%s"},
    {"About Morvane...", "Informazioni su Morvane..."},
    {"Morvane Preferences...", "Preferenze di Morvane..."},
    {"Memory Details", "Dettagli memoria"},
    {" Scheme Options ", " Opzioni combinazioni "},
    {"Schemes folder :", "Cartella:"},
    {"Schemes", "Combinazioni"},
    {"Schemes folder", "Cartella delle combinazioni"},
    {"Choose the schemes folder", "Scegli la cartella delle combinazioni"},
    {"High contrast is on: the strip\rshows the built-in scheme.",
     "Contrasto elevato attivo: la barra\rmostra la combinazione integrata."},
    {" Timer Options ", " Opzioni timer "},
    {"Refresh delay :", "Intervallo:"},
    {"(ms)", "(ms)"},
    {"Refresh delay (ms)", "Intervallo di aggiornamento (ms)"},
    {"Refresh delay", "Intervallo di aggiornamento"},
    {" Position Options ", " Opzioni posizione "},
    {"Don't move !", "Fermo!"},
    {"Top edge", "Bordo superiore"},
    {"Left edge", "Bordo sinistro"},
    {"Right edge", "Bordo destro"},
    {"Bottom edge", "Bordo inferiore"},
    {"Stay Always On Top", "Sempre in primo piano"},
    {"Fix position on :", "Ancora al lato:"},
    {"OK", "OK"},
    {"Cancel", "Annulla"},
    {"Apply", "Applica"},
    {" Schemes Folder ", " Cartella delle combinazioni "},
    {"Folders", "Cartelle"},
    {" Other Options ", " Altre opzioni "},
    {"Start with &Windows", "Avvia con &Windows"},
    {"Starts Morvane when you log on to Windows", "Avvia Morvane all'accesso a Windows"},
    {"&Hide while a program is full screen", "&Nascondi con programmi a schermo intero"},
    {"Warn when memory &use reaches", "Avvisa se l'&uso di RAM arriva a"},
    {"A balloon at the tray icon when memory use reaches the level",
     "Un fumetto sull'icona dell'area di notifica quando l'uso della memoria raggiunge la soglia"},
    {"1 to 99 %", "Da 1 a 99 %"},
    {"Warning level (%)", "Soglia di avviso (%)"},
    {"Show the &load in the tray icon", "&Mostra l'uso nell'icona di notifica"},
    {"&Opacity :", "&Opacità:"},
    {"How opaque the strip is, 20 % to 100 %", "Opacità della barra, dal 20 % al 100 %"},
    {"Opacity (%)", "Opacità (%)"},
    {"Let &clicks through the strip", "Lascia passare i &clic attraverso la barra"},
    {"The strip takes no mouse input: its menu is the tray icon's, or the hot key's",
     "La barra ignora il mouse: il suo menu si apre dall'icona dell'area di notifica o con il "
     "tasto di scelta rapida"},
    {"Menu hot &key :", "&Tasto menu:"},
    {"Press it anywhere: the strip comes forward and opens its menu",
     "Premilo ovunque: la barra passa in primo piano e apre il suo menu"},
    {"Menu hot key", "Tasto di scelta rapida del menu"},
    {"Held by another program", "Usato da un altro programma"},
    {"Lan&guage :", "&Lingua:"},
    {"(Windows)", "(Windows)"},
    {"Total Memory :", "Totale:"},
    {"Load :", "Uso:"},
    {"Free :", "Libera:"},
    {" Kb", " KB"},
    {"Copy me in the clipboard", "Copiami negli Appunti"},
    {"Web address", "Indirizzo Web"},
    {"Morvane - %s% Load / %s% Free", "Morvane - %s % in uso / %s % libera"},
    {"Memory use is at %s %", "L'uso della memoria è al %s %"},
    {"Invalid data type for '%s'", "Tipo di dati non valido per \"%s\""},
    {"Failed to create key %s", "Impossibile creare la chiave %s"},
    {"Failed to set data for '%s'", "Impossibile impostare i dati per \"%s\""},
    {"Failed to delete '%s'", "Impossibile eliminare \"%s\""},
    {"Failed to write file %s", "Impossibile scrivere il file %s"},
    {"'%s' is not a valid integer value", "\"%s\" non è un valore intero valido"},
    {"Cannot make a visible window modal", "Impossibile rendere modale una finestra visibile"},
    {"Bitmap image is not valid", "Immagine bitmap non valida"},
    {"Invalid class typecast", "Conversione di tipo di classe non valida"},
    {"List index out of bounds (%s)", "Indice di elenco fuori dai limiti (%s)"},
    {"Cannot open file \"%s\". %s", "Impossibile aprire il file \"%s\". %s"},
    {"Cannot read file \"%s\". %s", "Impossibile leggere il file \"%s\". %s"},
};

constexpr auto kPacked = Pack<kTexts>();

// "Sempre in primo piano" runs as far as the edge picker above it; the check boxes of the other
// options as wide as the group needs for their texts.
constexpr Placement kPlacements[] = {
    {"TDPrefs", "CheckAot", 10, 100, 165, 17},
    {"TDPrefs", "CheckHideFullScreen", 10, 36, 300, 17},
    {"TDPrefs", "CheckClickThrough", 10, 122, 300, 17},
};

}  // namespace

extern const Language kItalian = {
    "it",          "Italiano",      kPacked.chars.data(), kPlacements,
    Script::Latin, kPacked.missing, kPacked.repeated,
};

}  // namespace morvane
