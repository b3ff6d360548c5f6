// Japanese, in the terms of Japanese Windows.
#include "base/translation.h"

namespace morvane {
namespace {

constexpr Translation kTexts[] = {
    {"&About...", "バージョン情報(&A)..."},
    {"&Show Details", "詳細を表示(&S)"},
    {"&Preferences...", "設定(&P)..."},
    {"&Quit", "終了(&X)"},
    {"&Cancel", "キャンセル(&C)"},
    {"Ctrl+%s", "Ctrl+%s"},
    {"About Morvane...", "Morvane のバージョン情報..."},
    {"Morvane Preferences...", "Morvane の設定..."},
    {"Memory Details", "メモリの詳細"},
    {" Scheme Options ", " スキームのオプション "},
    {"Schemes folder :", "フォルダー:"},
    {"Schemes", "スキーム"},
    {"Schemes folder", "スキーム フォルダー"},
    {"Choose the schemes folder", "スキーム フォルダーの選択"},
    {"High contrast is on: the strip\rshows the built-in scheme.",
     "ハイ コントラストがオンのため、\rバーは組み込みスキームで表示。"},
    {" Timer Options ", " タイマーのオプション "},
    {"Refresh delay :", "更新間隔:"},
    {"(ms)", "(ミリ秒)"},
    {"Refresh delay (ms)", "更新間隔 (ミリ秒)"},
    {"Refresh delay", "更新間隔"},
    {" Position Options ", " 位置のオプション "},
    {"Don't move !", "移動禁止！"},
    {"Top edge", "上端"},
    {"Left edge", "左端"},
    {"Right edge", "右端"},
    {"Bottom edge", "下端"},
    {"Stay Always On Top", "常に手前に表示"},
    {"Fix position on :", "位置を固定:"},
    {"OK", "OK"},
    {"Cancel", "キャンセル"},
    {"Apply", "適用"},
    {" Schemes Folder ", " スキーム フォルダー "},
    {"Folders", "フォルダー"},
    {" Other Options ", " その他のオプション "},
    {"Start with &Windows", "Windows の起動時に開始(&W)"},
    {"Starts Morvane when you log on to Windows",
     "Windows にサインインすると Morvane を起動します"},
    {"&Hide while a program is full screen", "プログラムの全画面表示中は隠す(&H)"},
    {"Warn when memory &use reaches", "警告するメモリ使用率(&U)"},
    {"A balloon at the tray icon when memory use reaches the level",
     "メモリ使用率が設定値に達すると、通知領域のアイコンにバルーンを表示します"},
    {"1 to 99 %", "1～99%"},
    {"Warning level (%)", "警告するメモリ使用率 (%)"},
    {"Show the &load in the tray icon", "通知アイコンに使用率を表示(&L)"},
    {"&Opacity :", "不透明度(&O):"},
    {"How opaque the strip is, 20 % to 100 %", "バーの不透明度 (20%～100%)"},
    {"Opacity (%)", "不透明度 (%)"},
    {"Let &clicks through the strip", "クリックを透過させる(&C)"},
    {"The strip takes no mouse input: its menu is the tray icon's, or the hot key's",
     "バーはマウス入力を受け付けません。メニューは通知領域のアイコンまたはホット キーで開きます"},
    {"Menu hot &key :", "ホット キー(&K):"},
    {"Press it anywhere: the strip comes forward and opens its menu",
     "どこで押しても、バーが手前に表示されてメニューが開きます"},
    {"Menu hot key", "メニューのホット キー"},
    {"Held by another program", "別のプログラムが使用中"},
    {"Lan&guage :", "言語(&G):"},
    {"(Windows)", "(Windows)"},
    {"Total Memory :", "メモリ合計:"},
    {"Load :", "使用率:"},
    {"Free :", "空き:"},
    {" Kb", " KB"},
    {"Copy me in the clipboard", "クリップボードにコピー"},
    {"Web address", "Web アドレス"},
    {"Morvane - %s% Load / %s% Free", "Morvane - 使用率 %s% / 空き %s%"},
    {"Memory use is at %s %", "メモリ使用率が %s% に達しました"},
    {"Invalid data type for '%s'", "「%s」のデータ型が無効です"},
    {"Failed to create key %s", "キー %s を作成できませんでした"},
    {"Failed to set data for '%s'", "「%s」のデータを設定できませんでした"},
    {"Failed to delete '%s'", "「%s」を削除できませんでした"},
    {"Failed to write file %s", "ファイル %s に書き込めませんでした"},
    {"'%s' is not a valid integer value", "「%s」は有効な整数値ではありません"},
    {"Cannot make a visible window modal", "表示中のウィンドウをモーダルにすることはできません"},
    {"Bitmap image is not valid", "ビットマップ イメージが無効です"},
    {"Invalid class typecast", "クラスの型キャストが無効です"},
    {"List index out of bounds (%s)", "リストのインデックスが範囲外です (%s)"},
    {"Cannot open file \"%s\". %s", "ファイル「%s」を開けません。%s"},
    {"Cannot read file \"%s\". %s", "ファイル「%s」を読み取れません。%s"},
};

constexpr auto kPacked = Pack<kTexts>();

// The opacity's and the hot key's fields a little to the right of their longer labels, ending
// where they end in English.
constexpr Placement kPlacements[] = {
    {"TDPrefs", "TrackBarOpacity", 108, 97, 100, 22},
    {"TDPrefs", "HotKeyField", 108, 142, 100, 21},
};

}  // namespace

extern const Language kJapanese = {
    "ja",
    "日本語",
    kPacked.chars.data(),
    kPlacements,
    Script::Japanese,
    kPacked.missing,
    kPacked.repeated,
};

}  // namespace morvane
