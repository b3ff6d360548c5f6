// Brazilian Portuguese, in the terms of Brazilian Windows.
#include "base/translation.h"

namespace morvane {
namespace {

constexpr Translation kTexts[] = {
    {"&About...", "&Sobre..."},
    {"&Show Details", "&Mostrar detalhes"},
    {"&Preferences...", "&Preferências..."},
    {"&Quit", "Sai&r"},
    {"&Cancel", "&Cancelar"},
    {"Ctrl+%s", "Ctrl+%s"},
    {"About Morvane...", "Sobre o Morvane..."},
    {"Morvane Preferences...", "Preferências do Morvane..."},
    {"Memory Details", "Detalhes da memória"},
    {" Scheme Options ", " Opções de esquema "},
    {"Schemes folder :", "Pasta:"},
    {"Schemes", "Esquemas"},
    {"Schemes folder", "Pasta de esquemas"},
    {"Choose the schemes folder", "Escolher a pasta de esquemas"},
    {"High contrast is on: the strip\rshows the built-in scheme.",
     "Alto Contraste ativado: a barra\rmostra o esquema interno."},
    {" Timer Options ", " Opções do temporizador "},
    {"Refresh delay :", "Intervalo:"},
    {"(ms)", "(ms)"},
    {"Refresh delay (ms)", "Intervalo de atualização (ms)"},
    {"Refresh delay", "Intervalo de atualização"},
    {" Position Options ", " Opções de posição "},
    {"Don't move !", "Não mover!"},
    {"Top edge", "Borda superior"},
    {"Left edge", "Borda esquerda"},
    {"Right edge", "Borda direita"},
    {"Bottom edge", "Borda inferior"},
    {"Stay Always On Top", "Sempre visível"},
    {"Fix position on :", "Fixar na borda:"},
    {"OK", "OK"},
    {"Cancel", "Cancelar"},
    {"Apply", "Aplicar"},
    {" Schemes Folder ", " Pasta de esquemas "},
    {"Folders", "Pastas"},
    {" Other Options ", " Outras opções "},
    {"Start with &Windows", "Iniciar com o &Windows"},
    {"Starts Morvane when you log on to Windows", "Inicia o Morvane quando você entra no Windows"},
    {"&Hide while a program is full screen", "&Ocultar com um programa em tela inteira"},
    {"Warn when memory &use reaches", "Avisar se o &uso de RAM atingir"},
    {"A balloon at the tray icon when memory use reaches the level",
     "Um balão no ícone da área de notificação quando o uso de memória atinge o nível"},
    {"1 to 99 %", "De 1 a 99 %"},
    {"Warning level (%)", "Nível de aviso (%)"},
    {"Show the &load in the tray icon", "&Mostrar a carga no ícone"},
    {"&Opacity :", "O&pacidade:"},
    {"How opaque the strip is, 20 % to 100 %", "Opacidade da barra, de 20 % a 100 %"},
    {"Opacity (%)", "Opacidade (%)"},
    {"Let &clicks through the strip", "Deixar os &cliques atravessarem a barra"},
    {"The strip takes no mouse input: its menu is the tray icon's, or the hot key's",
     "A barra não recebe entrada do mouse: seu menu é aberto pelo ícone da área de notificação "
     "ou pela tecla de atalho"},
    {"Menu hot &key :", "&Atalho:"},
    {"Press it anywhere: the strip comes forward and opens its menu",
     "Pressione-a em qualquer lugar: a barra vem para a frente e abre seu menu"},
    {"Menu hot key", "Tecla de atalho do menu"},
    {"Held by another program", "Em uso por outro programa"},
    {"Lan&guage :", "&Idioma:"},
    {"(Windows)", "(Windows)"},
    {"Total Memory :", "Memória total:"},
    {"Load :", "Carga:"},
    {"Free :", "Livre:"},
    {" Kb", " KB"},
    {"Copy me in the clipboard", "Copie-me para a Área de Transferência"},
    {"Web address", "Endereço Web"},
    {"Morvane - %s% Load / %s% Free", "Morvane - %s % de carga / %s % livre"},
    {"Memory use is at %s %", "O uso de memória está em %s %"},
    {"Invalid data type for '%s'", "Tipo de dados inválido para \"%s\""},
    {"Failed to create key %s", "Falha ao criar a chave %s"},
    {"Failed to set data for '%s'", "Falha ao definir os dados de \"%s\""},
    {"Failed to delete '%s'", "Falha ao excluir \"%s\""},
    {"Failed to write file %s", "Falha ao gravar o arquivo %s"},
    {"'%s' is not a valid integer value", "\"%s\" não é um valor inteiro válido"},
    {"Cannot make a visible window modal", "Não é possível tornar modal uma janela visível"},
    {"Bitmap image is not valid", "A imagem de bitmap não é válida"},
    {"Invalid class typecast", "Conversão de tipo de classe inválida"},
    {"List index out of bounds (%s)", "Índice de lista fora dos limites (%s)"},
    {"Cannot open file \"%s\". %s", "Não é possível abrir o arquivo \"%s\". %s"},
    {"Cannot read file \"%s\". %s", "Não é possível ler o arquivo \"%s\". %s"},
};

constexpr auto kPacked = Pack<kTexts>();

// The check boxes of the other options run as wide as the group needs for their texts.
constexpr Placement kPlacements[] = {
    {"TDPrefs", "CheckHideFullScreen", 10, 36, 300, 17},
    {"TDPrefs", "CheckClickThrough", 10, 122, 300, 17},
};

}  // namespace

extern const Language kPortugueseBrazil = {
    "pt-BR",       "Português (Brasil)", kPacked.chars.data(), kPlacements,
    Script::Latin, kPacked.missing,      kPacked.repeated,
};

}  // namespace morvane
