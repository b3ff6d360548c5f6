// French, in the terms of French Windows. A no-break space (\u00A0) goes before ":", "!" and "%"
// and inside « » quotes.
#include "base/translation.h"

namespace morvane {
namespace {

constexpr Translation kTexts[] = {
    {"&About...", "À &propos..."},
    {"&Show Details", "Afficher les &détails"},
    {"&Preferences...", "&Options..."},
    {"&Quit", "&Quitter"},
    {"&Cancel", "&Annuler"},
    {"Ctrl+%s", "Ctrl+%s"},
    {"About Morvane...", "À propos de Morvane..."},
    {"Morvane Preferences...", "Options de Morvane..."},
    {"Memory Details", "Détails de la mémoire"},
    {" Scheme Options ", " Options des modèles "},
    {"Schemes folder :", "Dossier\u00A0:"},
    {"Schemes", "Modèles"},
    {"Schemes folder", "Dossier des modèles"},
    {"Choose the schemes folder", "Choisir le dossier des modèles"},
    {"High contrast is on: the strip\rshows the built-in scheme.",
     "Le contraste élevé est activé\u00A0:\rle bandeau suit le modèle intégré."},
    {" Timer Options ", " Options de la minuterie "},
    {"Refresh delay :", "Intervalle\u00A0:"},
    {"(ms)", "(ms)"},
    {"Refresh delay (ms)", "Intervalle d'actualisation (ms)"},
    {"Refresh delay", "Intervalle d'actualisation"},
    {" Position Options ", " Options de position "},
    {"Don't move !", "Immobile\u00A0!"},
    {"Top edge", "Bord supérieur"},
    {"Left edge", "Bord gauche"},
    {"Right edge", "Bord droit"},
    {"Bottom edge", "Bord inférieur"},
    {"Stay Always On Top", "Toujours visible"},
    {"Fix position on :", "Ancrer au bord\u00A0:"},
    {"OK", "OK"},
    {"Cancel", "Annuler"},
    {"Apply", "Appliquer"},
    {" Schemes Folder ", " Dossier des modèles "},
    {"Folders", "Dossiers"},
    {" Other Options ", " Autres options "},
    {"Start with &Windows", "Démarrer avec &Windows"},
    {"Starts Morvane when you log on to Windows",
     "Démarre Morvane à l'ouverture de votre session Windows"},
    {"&Hide while a program is full screen", "&Masquer si une fenêtre est en plein écran"},
    {"Warn when memory &use reaches", "Avertir si la RAM &utilisée atteint"},
    {"A balloon at the tray icon when memory use reaches the level",
     "Une bulle sur l'icône de la zone de notification quand l'utilisation de la mémoire atteint "
     "le seuil"},
    {"1 to 99 %", "De 1 à 99\u00A0%"},
    {"Warning level (%)", "Seuil d'avertissement (%)"},
    {"Show the &load in the tray icon", "&Afficher la charge dans l'icône"},
    {"&Opacity :", "&Opacité\u00A0:"},
    {"How opaque the strip is, 20 % to 100 %", "Opacité du bandeau, de 20\u00A0% à 100\u00A0%"},
    {"Opacity (%)", "Opacité (%)"},
    {"Let &clicks through the strip", "Laisser les &clics traverser le bandeau"},
    {"The strip takes no mouse input: its menu is the tray icon's, or the hot key's",
     "Le bandeau ignore la souris\u00A0: son menu s'ouvre depuis l'icône de la zone de "
     "notification ou par la touche de raccourci"},
    {"Menu hot &key :", "&Raccourci\u00A0:"},
    {"Press it anywhere: the strip comes forward and opens its menu",
     "Appuyez sur ce raccourci n'importe où\u00A0: le bandeau passe au premier plan et ouvre son "
     "menu"},
    {"Menu hot key", "Touche de raccourci du menu"},
    {"Held by another program", "Utilisé par un autre programme"},
    {"Lan&guage :", "&Langue\u00A0:"},
    {"(Windows)", "(Windows)"},
    {"Total Memory :", "Total\u00A0:"},
    {"Load :", "Charge\u00A0:"},
    {"Free :", "Libre\u00A0:"},
    {" Kb", "\u00A0Ko"},
    {"Copy me in the clipboard", "Copiez-moi dans le Presse-papiers"},
    {"Web address", "Adresse Web"},
    {"Morvane - %s% Load / %s% Free", "Morvane - charge %s\u00A0% / libre %s\u00A0%"},
    {"Memory use is at %s %", "L'utilisation de la mémoire atteint %s\u00A0%"},
    {"Invalid data type for '%s'", "Type de données non valide pour «\u00A0%s\u00A0»"},
    {"Failed to create key %s", "Impossible de créer la clé %s"},
    {"Failed to set data for '%s'", "Impossible de définir les données de «\u00A0%s\u00A0»"},
    {"Failed to delete '%s'", "Impossible de supprimer «\u00A0%s\u00A0»"},
    {"Failed to write file %s", "Impossible d'écrire le fichier %s"},
    {"'%s' is not a valid integer value", "«\u00A0%s\u00A0» n'est pas un nombre entier valide"},
    {"Cannot make a visible window modal", "Impossible de rendre modale une fenêtre visible"},
    {"Bitmap image is not valid", "L'image bitmap n'est pas valide"},
    {"Invalid class typecast", "Transtypage de classe non valide"},
    {"List index out of bounds (%s)", "Index de liste hors limites (%s)"},
    {"Cannot open file \"%s\". %s", "Impossible d'ouvrir le fichier «\u00A0%s\u00A0». %s"},
    {"Cannot read file \"%s\". %s", "Impossible de lire le fichier «\u00A0%s\u00A0». %s"},
};

constexpr auto kPacked = Pack<kTexts>();

// The check boxes of the other options run as wide as the group needs for their texts.
constexpr Placement kPlacements[] = {
    {"TDPrefs", "CheckHideFullScreen", 10, 36, 300, 17},
    {"TDPrefs", "CheckClickThrough", 10, 122, 300, 17},
};

}  // namespace

extern const Language kFrench = {
    "fr",          "Français",      kPacked.chars.data(), kPlacements,
    Script::Latin, kPacked.missing, kPacked.repeated,
};

}  // namespace morvane
