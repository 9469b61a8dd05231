/*
 * Holds the editor's fixed registry of commands as one constant array of CommandInfo rows, grouped
 * by menu, and answers lookups into it. A row that stops after its caption leaves the other
 * members at the defaults set in CommandInfo: no tooltip, status text or icon, tool mode -1 and
 * not checkable. AllCommands hands out the whole array and FindCommand scans it by id. Both point
 * into static storage, so the entries stay valid for the whole run and need no freeing.
 * QT_TRANSLATE_NOOP only marks the literals, so the table holds the untranslated source texts and
 * can be initialised at compile time.
 */
#include "editor/CommandTable.h"

#include "editor/CommandIds.h"

#include <QtGlobal>

namespace
{

using namespace CommandId;

// QT_TRANSLATE_NOOP marks the texts for translation in context "Command".
#define T(s) QT_TRANSLATE_NOOP("Command", s)

// Each row gives, in order, id, caption, tooltip, status text, icon name, tool mode and checkable.
// A nullptr tooltip or status text falls back as CommandInfo describes. Captions carry their
// mnemonic after '&', and a few carry a tab followed by the shortcut text. Row order follows the
// menus; AllCommands callers see the rows in this order, but FindCommand does not depend on it as
// long as ids are distinct. Every row with a tool mode other than -1 is also marked checkable,
// while some checkable rows, such as the toolbar toggles, select no tool mode.
const CommandInfo kCommands[] = {
    // File
    {FileNew, T("新規作成(&N)"), T("新規ﾌｧｲﾙ"), nullptr, "file-new"},
    {FileOpen, T("開く(&O)..."), T("開く"), nullptr, "file-open"},
    {FileSave, T("上書き保存(&S)"), T("保存"), nullptr, "file-save"},
    {FileSaveAs, T("名前を付けて保存(&A)...")},
    {RecentList, T("最近使用したファイル一覧(&L)...")},
    {SampleFolder, T("サンプルフォルダを開く(&P)...")},
    {OpenBackup, T("バックアップファイルを開く(&B)...")},
    {PageSetup, T("用紙設定(&Y)...")},
    {Print, T("印刷(&P)...\tCtrl+P"), T("印刷"), nullptr, "print"},
    {PrintPreview, T("印刷プレビュー...(&O)"), T("印刷プレビュー"), nullptr, "print-preview"},
    {ExportPaper, T("用紙イメージ通りに出力(&G)...")},
    {ExportRange, T("範囲を決めて出力(&H)"), T("範囲を決めて出力"), nullptr, "export-range", 13, true},
    {AppExit, T("アプリケーションの終了(&X)")},
    {ImportMapData, T("地図データの取り込み...")},

    // Edit
    {Undo, T("元に戻す(&U)\tCtrl+Z"), T("元に戻す"), nullptr, "undo"},
    {Redo, T("やり直し(&R)"), T("やり直し"), nullptr, "redo"},
    {Copy, T("コピー(&C)\tCtrl+C")},
    {Delete, T("削除(&D)")},
    {MoveBy, T("移動(&M)...")},
    {CopyRangeToClipboard, T("クリップボードに画像としてコピー（&G）"), nullptr, nullptr, nullptr, 14, true},
    {PasteClipboardImage, T("クリップボードの画像を貼り付け(&P)\tCtrl+V")},
    {SaveToCopyFile, T("選択物をコピー用ファイルに保存(&Y)")},
    {PasteFromCopyFile, T("コピー用ファイルから貼り付け（&Z）")},
    {BringToTop, T("レイヤー内最上層へ移動(&O)")},
    {SendToBottom, T("レイヤー内最下層へ移動(&B)")},
    {SelectionToLayer, T("選択物のレイヤー変更(&S)...")},
    {EditText, T("選択文字の修正(&F)...")},
    {ToDecoratedText, T("修飾文字に変換...")},
    {LineColour, T("線、文字部分の色変更(&C)...")},
    {FillColour, T("塗りつぶし部分の色変更(&N)...")},
    {NoFill, T("塗りつぶしなしにする(&D)")},
    {Opacity, T("不透明度の変更(&L)...")},
    {GradientDirection, T("グラデーション方向変更...(&K)")},
    {GradientMild, T("グラデーションのマイルド化(&M)")},
    {RemovePattern, T("選択図形の模様パターンを消す(旧ソフト互換)(&W)")},
    {HatchSelection, T("選択図形に模様作成...")},

    // Parts
    {MakePart, T("部品化する(&G)")},
    {UnmakePart, T("部品化解除(&O)")},
    {SavePart, T("部品の保存...(&S)")},
    {FlipPartLeftRight, T("部品の左右反転(&R)"), T("左右反転"), nullptr, "part-flip-lr"},
    {FlipPartUpDown, T("部品の上下反転(&J)"), T("上下反転"), nullptr, "part-flip-ud"},
    {RotatePartLeft, T("左に90度回転(&L)"), T("左に90度回転"), nullptr, "part-rotate-left"},
    {RotatePartRight, T("右に90度回転(&R)"), T("右に90度回転"), nullptr, "part-rotate-right"},
    {RotatePartBy, T("他の角度の回転(&K)..."), T("他の角度の回転"), nullptr, "part-rotate-by"},
    {StretchPart, T("部品の伸縮(&N)..."), T("部品の伸縮"), nullptr, "part-stretch"},
    {StretchKeepsAspect, T("引伸縦横比固定(&H)"), T("引伸縦横比固定"), nullptr, "part-proportion", -1, true},

    // View
    {FileToolBar, T("ファイルツールバー(&T)"), nullptr, nullptr, nullptr, -1, true},
    {DrawingToolBar, T("作図ツールバー(&S)"), nullptr, nullptr, nullptr, -1, true},
    {PartsToolBar, T("部品ツールバー(&G)"), nullptr, nullptr, nullptr, -1, true},
    {StatusBar, T("ステータスバー(&S)"), nullptr, nullptr, nullptr, -1, true},
    {ZoomIn, T("拡大表示(&I)"), T("拡大表示"), nullptr, "zoom-in"},
    {ZoomRange, T("範囲拡大表示(&H)"), T("範囲拡大"), nullptr, "zoom-range"},
    {ZoomOut, T("縮小表示(&O)"), T("縮小表示"), nullptr, "zoom-out"},
    {FitAll, T("全体表示(&A)"), T("全体表示"), nullptr, "zoom-fit"},
    {HandTool, T("手のひらツール(&H)"), T("手のひらツール"), nullptr, "hand", -1, true},
    {GridShow, T("グリッドの表示(&G)"), T("グリッドの表示"), nullptr, "grid", -1, true},
    {GridSnap, T("グリッドに吸着する(&K)"), nullptr, nullptr, nullptr, -1, true},
    {PaleLayers, T("レイヤー編集中以外淡色表示(&W)"), nullptr, nullptr, nullptr, -1, true},
    {Monochrome, T("白黒表示(&M)"), T("白黒表示"), nullptr, "monochrome", -1, true},
    {GradientView, T("グラデーション表示(&V)"), T("グラデーション表示"), nullptr, "gradient", -1, true},
    {Shadow, T("影付(&D)"), T("影付"), nullptr, "shadow", -1, true},
    {Transparent, T("ウィンドウの透過(&A)"), T("ウィンドウの透過"), nullptr, "transparent", -1, true},

    // Drawing tools
    {Line, T("直線・矢印(&L)"), T("直線・矢印"), T("直線・矢印モード"), "line", 6, true},
    {DoubleLine, T("二重線(&N)"), T("二重線"), T("二重線を連続で作成"), "double-line", 45, true},
    {ContinuousLine, T("連続線(&W)"), T("連続線"), T("左クリックして指定、Wｸﾘｯｸで終了"), "polyline", 44,
     true},
    {Rectangle, T("四角形(&R)"), T("四角形"), T("四角形モード"), "rectangle", 7, true},
    {Polygon, T("多角形(&P)"), T("多角形"), T("多角形モード"), "polygon", 8, true},
    {DoubleLinePolygon, T("二重線多角形(&D)"), T("二重線多角形"), T("閉じた二重線の作成"), "double-polygon",
     42, true},
    {Circle, T("円(&C)"), T("円"), T("円モード"), "circle", 9, true},
    {Arc, T("円弧・扇形・弦(&E)"), T("円弧"), T("円弧・扇形・弦モード"), "arc", 10, true},
    {ThreePointArc, T("三点円弧作成(&E)"), T("三点円弧作成"), T("三点をクリックし、円弧作成"), "arc3", 23,
     true},
    {Spline, T("スプライン曲線(&S)"), T("スプライン曲線"), T("スプライン曲線を作成する"), "spline", 26, true},
    {Bezier, T("ベジェ曲線(&B)"), T("ベジェ曲線"), T("ベジェ曲線を作成する"), "bezier", 27, true},
    {FreeCurve, T("フリー曲線(&F)"), T("フリー曲線"), T("マウスにそって曲線を作る"), "freehand", 46, true},
    {Ellipse, T("楕円作成(&Y)"), T("楕円作成"), T("楕円を作成する（プロパティは円と同じ）"), "ellipse", 24,
     true},
    {EllipticArc, T("円弧楕円作成(&P)"), T("円弧楕円作成"), T("円弧型の楕円作成"), "elliptic-arc", 25, true},
    {SmoothPolygon, T("滑らか多角形(&N)"), T("滑らか多角形"), T("クリックした点を滑らかにつなぐ多角形"),
     "smooth-polygon", 40, true},
    {RoundedRect, T("角丸四角形(&K)"), T("角丸四角形"), T("角の丸い四角形"), "rounded-rect", 47, true},
    {Balloon, T("吹き出し(&H)..."), T("吹き出し"), T("３点クリックで吹き出しを作成"), "balloon", 48, true},
    {CutLinear, T("道路・鉄道・川の切断(&S)"), nullptr, nullptr, nullptr, 43, true},
    {JoinLinear, T("道路・鉄道・川の結合(&D)"), nullptr, nullptr, nullptr, 50, true},
    {BulkRoads, T("選択道路一括変更...")},
    {BulkRailways, T("選択鉄道一括変更...")},
    {BulkRivers, T("選択河川一括変更...")},
    {BulkShapes, T("選択線種一括変更...")},
    {DrawLikeSelection, T("選択物のプロパティで作図する")},

    // Tools
    {EnclosedMove, T("囲った内容を移動(&V)..."), nullptr, nullptr, nullptr, 30, true},
    {EnclosedCopy, T("囲った内容を複写(&M)"), nullptr, nullptr, nullptr, 31, true},
    {EnclosedFlip, T("囲った内容を反転(&R)"), nullptr, nullptr, nullptr, 32, true},
    {EnclosedRotate, T("囲った内容を回転(&K)..."), nullptr, nullptr, nullptr, 33, true},
    {EnclosedDelete, T("囲った内容を削除(&D)"), nullptr, nullptr, nullptr, 34, true},
    {DistanceSum, T("距離累計(&T)"), nullptr, nullptr, nullptr, 37, true},
    {ArrivalTime, T("到達時間測定(&H)"), nullptr, nullptr, nullptr, 38, true},
    {AngleMeasure, T("角度測定(&K)"), nullptr, nullptr, nullptr, 35, true},
    {DrawingCentre, T("図面中心点変更(&O)"), nullptr, nullptr, nullptr, 29, true},
    {LayerMoveMerge, T("レイヤーの移動合成(&M)...")},
    {LayerCopyMerge, T("レイヤーのコピー合成(&C)...")},
    {LayerSelectAll, T("レイヤー全選択状態(&E)...")},
    {Settings, T("設定(&K)..."), T("テスモアの設定"), nullptr, "settings"},

    // Help
    {Readme, T("お読みください(&H)...")},
    {About, T("バージョン情報 (&A)...")},

    // Context menu
    {SelectMode, T("選択モード")},
    {SelectionProperties, T("選択物のプロパティ")},
    {ImageRotateLeft, T("選択画像を左90度回転")},
    {ImageRotateRight, T("選択画像を右90度回転")},
    {ImageRotate, T("選択画像の回転...")},
    {ImageTrim, T("選択画像のトリミング...")},

    // Tool panel
    {SelectTool, T("選択"), T("選択"), T("選択ツール"), "select", -1, true},
    {RoadTool, T("道路"), T("道路"), T("道路作成ツール"), "road", -1, true},
    {RailwayTool, T("鉄道"), T("鉄道"), T("鉄道作成ツール"), "railway", -1, true},
    {RiverTool, T("河川"), T("河川"), T("河川作成ツール"), "river", -1, true},
    {PartsPalette, T("部品配置"), T("部品配置"), T("部品を呼び出す"), "parts"},
    {BridgeTool, T("橋トンネル"), T("橋・トンネルの設置"), T("道路・鉄道・川の上に、橋・トンネルを設置"),
     "bridge"},
    {NameBoxTool, T("文字入り部品作成"), T("文字入り部品作成"), T("文字入部品作成ツール"), "namebox"},
    {TextTool, T("文字"), T("文字"), T("文字"), "text", -1, true},
    {DecoratedTextTool, T("修飾文字"), T("修飾文字"), T("縁取りのある文字の作成"), "decorated-text", -1,
     true},
    {UnderlayTool, T("下絵・背景設置"), T("下絵・背景設置"), T("下絵画像、背景の設置および削除"), "underlay"},
    {ImageTool, T("画像"), T("画像"), T("画像ツール"), "image"},
    {DeleteTool, T("削除"), T("削除"), T("削除ツール"), "delete"},
    {MouseFree, T("マウスフリー"), T("マウスフリー"), T("マウスフリー"), "mouse-free", -1, true},
    {MouseAxisLock, T("マウス縦横固定"), T("マウス縦横固定"), T("マウス縦横固定"), "mouse-axis", -1, true},
    {StretchRotate, T("伸縮・回転ＯＮ"), T("選択オブジェクトの伸縮・回転のＯＮ・ＯＦＦ"),
     T("選択中の道路・図形・文字・画像などのマウスドラッグによる伸縮・回転のＯＮ・ＯＦＦ")},
    {LayerList, T("第1層"), T("レイヤー一覧の表示"), T("レイヤー一覧表示")},
    {PropertyButton, T(""), T("プロパティ"), T("ツールステータスプロパティ")},
};

#undef T

} // namespace

// The array converts to a span of its full length without copying. Because kCommands has static
// storage, the span never dangles.
std::span<const CommandInfo> AllCommands()
{
    return kCommands;
}

// Scans the table from the first row. If two rows shared an id, the first one would win. An id
// that has no row gives nullptr, so callers must check the result before using it.
const CommandInfo *FindCommand(int id)
{
    for (const CommandInfo &c : kCommands)
        if (c.id == id)
            return &c;
    return nullptr;
}
