// Spanish (Spain), in the terms of Spanish Windows.
#include "base/translation.h"

namespace morvane {
namespace {

constexpr Translation kTexts[] = {
    {"&About...", "&Acerca de..."},
    {"&Show Details", "&Mostrar detalles"},
    {"&Preferences...", "&Preferencias..."},
    {"&Quit", "&Salir"},
    {"&Cancel", "&Cancelar"},
    {"Ctrl+%s", "Ctrl+%s"},
    {"About Morvane...", "Acerca de Morvane..."},
    {"Morvane Preferences...", "Preferencias de Morvane..."},
    {"Memory Details", "Detalles de memoria"},
    {" Scheme Options ", " Opciones de combinaciones "},
    {"Schemes folder :", "Carpeta:"},
    {"Schemes", "Combinaciones"},
    {"Schemes folder", "Carpeta de combinaciones"},
    {"Choose the schemes folder", "Elegir la carpeta de combinaciones"},
    {"High contrast is on: the strip\rshows the built-in scheme.",
     "Contraste alto activado: la barra\rmuestra la combinación integrada."},
    {" Timer Options ", " Opciones del temporizador "},
    {"Refresh delay :", "Intervalo:"},
    {"(ms)", "(ms)"},
    {"Refresh delay (ms)", "Intervalo de actualización (ms)"},
    {"Refresh delay", "Intervalo de actualización"},
    {" Position Options ", " Opciones de posición "},
    {"Don't move !", "¡No mover!"},
    {"Top edge", "Borde superior"},
    {"Left edge", "Borde izquierdo"},
    {"Right edge", "Borde derecho"},
    {"Bottom edge", "Borde inferior"},
    {"Stay Always On Top", "Siempre visible"},
    {"Fix position on :", "Anclar al borde:"},
    {"OK", "Aceptar"},
    {"Cancel", "Cancelar"},
    {"Apply", "Aplicar"},
    {" Schemes Folder ", " Carpeta de combinaciones "},
    {"Folders", "Carpetas"},
    {" Other Options ", " Otras opciones "},
    {"Start with &Windows", "Iniciar con &Windows"},
    {"Starts Morvane when you log on to Windows", "Inicia Morvane al iniciar sesión en Windows"},
    {"&Hide while a program is full screen", "&Ocultar con programas a pantalla completa"},
    {"Warn when memory &use reaches", "Avisar si el &uso de RAM llega a"},
    {"A balloon at the tray icon when memory use reaches the level",
     "Un globo junto al icono del área de notificación cuando el uso de memoria alcanza el nivel"},
    {"1 to 99 %", "De 1 a 99 %"},
    {"Warning level (%)", "Nivel de aviso (%)"},
    {"Show the &load in the tray icon", "&Mostrar la carga en el icono"},
    {"&Opacity :", "O&pacidad:"},
    {"How opaque the strip is, 20 % to 100 %", "Opacidad de la barra, del 20 % al 100 %"},
    {"Opacity (%)", "Opacidad (%)"},
    {"Let &clicks through the strip", "Dejar pasar los &clics por la barra"},
    {"The strip takes no mouse input: its menu is the tray icon's, or the hot key's",
     "La barra no responde al ratón: su menú se abre desde el icono del área de notificación o "
     "con la tecla de acceso rápido"},
    {"Menu hot &key :", "&Tecla de menú:"},
    {"Press it anywhere: the strip comes forward and opens its menu",
     "Púlsela en cualquier lugar: la barra pasa al frente y abre su menú"},
    {"Menu hot key", "Tecla de acceso rápido del menú"},
    {"Held by another program", "En uso por otro programa"},
    {"Lan&guage :", "&Idioma:"},
    {"(Windows)", "(Windows)"},
    {"Total Memory :", "Memoria total:"},
    {"Load :", "Carga:"},
    {"Free :", "Libre:"},
    {" Kb", " KB"},
    {"Copy me in the clipboard", "Cópieme en el Portapapeles"},
    {"Web address", "Dirección web"},
    {"Morvane - %s% Load / %s% Free", "Morvane - %s % de carga / %s % libre"},
    {"Memory use is at %s %", "El uso de memoria es del %s %"},
    {"Invalid data type for '%s'", "Tipo de datos no válido para \"%s\""},
    {"Failed to create key %s", "No se pudo crear la clave %s"},
    {"Failed to set data for '%s'", "No se pudieron establecer los datos de \"%s\""},
    {"Failed to delete '%s'", "No se pudo eliminar \"%s\""},
    {"Failed to write file %s", "No se pudo escribir el archivo %s"},
    {"'%s' is not a valid integer value", "\"%s\" no es un valor entero válido"},
    {"Cannot make a visible window modal", "No se puede convertir en modal una ventana visible"},
    {"Bitmap image is not valid", "La imagen de mapa de bits no es válida"},
    {"Invalid class typecast", "Conversión de tipo de clase no válida"},
    {"List index out of bounds (%s)", "Índice de lista fuera de los límites (%s)"},
    {"Cannot open file \"%s\". %s", "No se puede abrir el archivo \"%s\". %s"},
    {"Cannot read file \"%s\". %s", "No se puede leer el archivo \"%s\". %s"},
};

constexpr auto kPacked = Pack<kTexts>();

// The check boxes of the other options run as wide as the group needs for their texts.
constexpr Placement kPlacements[] = {
    {"TDPrefs", "CheckHideFullScreen", 10, 36, 300, 17},
};

}  // namespace

extern const Language kSpanish = {
    "es",          "Español",       kPacked.chars.data(), kPlacements,
    Script::Latin, kPacked.missing, kPacked.repeated,
};

}  // namespace morvane
