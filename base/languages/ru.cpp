// Russian, in the terms of Russian Windows.
#include "base/translation.h"

namespace morvane {
namespace {

constexpr Translation kTexts[] = {
    {"&About...", "&О программе..."},
    {"&Show Details", "Показать &сведения"},
    {"&Preferences...", "&Параметры..."},
    {"&Quit", "&Выход"},
    {"&Cancel", "О&тмена"},
    {"Ctrl+%s", "Ctrl+%s"},
    {"About Morvane...", "О программе Morvane..."},
    {"Morvane Preferences...", "Параметры Morvane..."},
    {"Memory Details", "Сведения о памяти"},
    {" Scheme Options ", " Параметры схем "},
    {"Schemes folder :", "Папка схем:"},
    {"Schemes", "Схемы"},
    {"Schemes folder", "Папка схем"},
    {"Choose the schemes folder", "Выбрать папку схем"},
    {"High contrast is on: the strip\rshows the built-in scheme.",
     "Включена высокая контрастность:\rполоса — во встроенной схеме."},
    {" Timer Options ", " Параметры таймера "},
    {"Refresh delay :", "Интервал:"},
    {"(ms)", "(мс)"},
    {"Refresh delay (ms)", "Интервал обновления (мс)"},
    {"Refresh delay", "Интервал обновления"},
    {" Position Options ", " Параметры положения "},
    {"Don't move !", "Не двигать!"},
    {"Top edge", "Верхний край"},
    {"Left edge", "Левый край"},
    {"Right edge", "Правый край"},
    {"Bottom edge", "Нижний край"},
    {"Stay Always On Top", "Поверх всех окон"},
    {"Fix position on :", "Прикрепить к:"},
    {"OK", "OK"},
    {"Cancel", "Отмена"},
    {"Apply", "Применить"},
    {" Schemes Folder ", " Папка схем "},
    {"Folders", "Папки"},
    {" Other Options ", " Другие параметры "},
    {"Start with &Windows", "Запускать с &Windows"},
    {"Starts Morvane when you log on to Windows", "Запускает Morvane при входе в Windows"},
    {"&Hide while a program is full screen", "&Скрывать в полноэкранном режиме"},
    {"Warn when memory &use reaches", "&Предупреждать при загрузке от"},
    {"A balloon at the tray icon when memory use reaches the level",
     "Всплывающее уведомление у значка в области уведомлений, когда загрузка памяти достигает "
     "этого уровня"},
    {"1 to 99 %", "От 1 до 99 %"},
    {"Warning level (%)", "Порог предупреждения (%)"},
    {"Show the &load in the tray icon", "Показывать &загрузку на значке"},
    {"&Opacity :", "&Непрозрачность:"},
    {"How opaque the strip is, 20 % to 100 %", "Непрозрачность полосы, от 20 % до 100 %"},
    {"Opacity (%)", "Непрозрачность (%)"},
    {"Let &clicks through the strip", "Пропускать &щелчки сквозь полосу"},
    {"The strip takes no mouse input: its menu is the tray icon's, or the hot key's",
     "Полоса не реагирует на мышь: её меню открывается значком в области уведомлений или "
     "сочетанием клавиш"},
    {"Menu hot &key :", "Вызов &меню:"},
    {"Press it anywhere: the strip comes forward and opens its menu",
     "Нажмите его где угодно: полоса выйдет на передний план и откроет своё меню"},
    {"Menu hot key", "Сочетание клавиш для меню"},
    {"Held by another program", "Занято другой программой"},
    {"Lan&guage :", "&Язык:"},
    {"(Windows)", "(Windows)"},
    {"Total Memory :", "Всего памяти:"},
    {"Load :", "Загрузка:"},
    {"Free :", "Свободно:"},
    {" Kb", " КБ"},
    {"Copy me in the clipboard", "Скопировать в буфер обмена"},
    {"Web address", "Веб-адрес"},
    {"Morvane - %s% Load / %s% Free", "Morvane — загрузка %s % / свободно %s %"},
    {"Memory use is at %s %", "Загрузка памяти: %s %"},
    {"Invalid data type for '%s'", "Недопустимый тип данных для «%s»"},
    {"Failed to create key %s", "Не удалось создать раздел %s"},
    {"Failed to set data for '%s'", "Не удалось задать данные для «%s»"},
    {"Failed to delete '%s'", "Не удалось удалить «%s»"},
    {"Failed to write file %s", "Не удалось записать файл %s"},
    {"'%s' is not a valid integer value", "«%s» не является допустимым целым числом"},
    {"Cannot make a visible window modal", "Нельзя сделать видимое окно модальным"},
    {"Bitmap image is not valid", "Недопустимое растровое изображение"},
    {"Invalid class typecast", "Недопустимое приведение типа класса"},
    {"List index out of bounds (%s)", "Индекс списка вне допустимого диапазона (%s)"},
    {"Cannot open file \"%s\". %s", "Не удаётся открыть файл «%s». %s"},
    {"Cannot read file \"%s\". %s", "Не удаётся прочитать файл «%s». %s"},
};

constexpr auto kPacked = Pack<kTexts>();

// The opacity's and the hot key's fields a little to the right of their longer labels, ending
// where they end in English.
constexpr Placement kPlacements[] = {
    {"TDPrefs", "TrackBarOpacity", 108, 97, 100, 22},
    {"TDPrefs", "HotKeyField", 108, 142, 100, 21},
};

}  // namespace

extern const Language kRussian = {
    "ru",
    "Русский",
    kPacked.chars.data(),
    kPlacements,
    Script::Cyrillic,
    kPacked.missing,
    kPacked.repeated,
};

}  // namespace morvane
