/*
 * Names each command number the editor uses as a compile-time constant, grouped by the menu, tool
 * bar or panel that shows it. CommandRules switches on these names to decide which commands are
 * enabled and which are checked. For that reason, two names used as cases in one switch must have
 * different numbers, or the build fails. The tool-panel buttons use numbers between 1000 and 2000,
 * apart from the menu commands.
 */
#pragma once

// The numbers of the editor's commands: menu items, tool-bar buttons and
// tool-panel buttons. The numbers are the program's resource numbers where
// the program has them; commands without one take a number of 33000 and up.
namespace CommandId
{

// File
inline constexpr int FileNew = 57600;
inline constexpr int FileOpen = 57601;
inline constexpr int FileSave = 57603;
inline constexpr int FileSaveAs = 57604;
inline constexpr int RecentList = 33001;
inline constexpr int SampleFolder = 33002;
inline constexpr int OpenBackup = 33003;
inline constexpr int PageSetup = 33004;
inline constexpr int Print = 57607;
inline constexpr int PrintPreview = 57609;
inline constexpr int ExportPaper = 33005;
inline constexpr int ExportRange = 32806;
inline constexpr int AppExit = 57665;
inline constexpr int ImportMapData = 33280;

// Edit
inline constexpr int Undo = 57643;
// Undo and Redo are disabled while a part is being placed, as well as when their stack has nothing
// to give.
inline constexpr int Redo = 57644;
inline constexpr int Copy = 57634;
// Delete and the panel's DeleteTool share one rule: they are enabled when anything is selected.
inline constexpr int Delete = 32777;
inline constexpr int MoveBy = 32786;
inline constexpr int CopyRangeToClipboard = 32807;
inline constexpr int PasteClipboardImage = 33006;
inline constexpr int SaveToCopyFile = 32918;
inline constexpr int PasteFromCopyFile = 32919;
inline constexpr int BringToTop = 32794;
inline constexpr int SendToBottom = 32795;
inline constexpr int SelectionToLayer = 32819;
inline constexpr int EditText = 32797;
inline constexpr int ToDecoratedText = 32927;
// LineColour and FillColour need a selection that has no linear object in it.
inline constexpr int LineColour = 32865;
inline constexpr int FillColour = 32866;
inline constexpr int NoFill = 32929;
inline constexpr int Opacity = 32939;
inline constexpr int GradientDirection = 32920;
inline constexpr int GradientMild = 32935;
inline constexpr int RemovePattern = 32940;
inline constexpr int HatchSelection = 33020;

// Parts
inline constexpr int MakePart = 32778;
// UnmakePart is allowed when the selection holds any group; the part commands below need exactly
// one selected object that is a group, and no part being placed.
inline constexpr int UnmakePart = 32779;
inline constexpr int SavePart = 32780;
inline constexpr int FlipPartLeftRight = 32783;
inline constexpr int FlipPartUpDown = 32784;
inline constexpr int RotatePartLeft = 32792;
inline constexpr int RotatePartRight = 32793;
inline constexpr int RotatePartBy = 32785;
inline constexpr int StretchPart = 32798;
inline constexpr int StretchKeepsAspect = 32911;

// View
inline constexpr int FileToolBar = 59392;
// The tool-bar and status-bar items take their check marks from the state's visibility flags.
inline constexpr int StatusBar = 59393;
inline constexpr int DrawingToolBar = 32893;
inline constexpr int PartsToolBar = 32800;
// ZoomIn and ZoomRange are allowed while the zoom is 18 or less; ZoomOut is allowed whenever the
// zoom is not 1.
inline constexpr int ZoomIn = 32775;
inline constexpr int ZoomRange = 32938;
inline constexpr int ZoomOut = 32776;
inline constexpr int FitAll = 32791;
// HandTool is allowed only when the zoom is not 1 and no zoom drag is under way; its check mark
// follows handTool.
inline constexpr int HandTool = 32926;
inline constexpr int GridShow = 32817;
inline constexpr int GridSnap = 32869;
inline constexpr int PaleLayers = 32818;
inline constexpr int Monochrome = 32907;
inline constexpr int GradientView = 32921;
inline constexpr int Shadow = 32908;
inline constexpr int Transparent = 32924;

// Drawing tools (menu "作図" and the drawing tool bar)
inline constexpr int Line = 32887;
inline constexpr int DoubleLine = 32885;
inline constexpr int ContinuousLine = 32883;
inline constexpr int Rectangle = 32888;
inline constexpr int Polygon = 32889;
inline constexpr int DoubleLinePolygon = 32925;
inline constexpr int Circle = 32890;
inline constexpr int Arc = 32891;
inline constexpr int ThreePointArc = 32851;
inline constexpr int Spline = 32867;
inline constexpr int Bezier = 32868;
inline constexpr int FreeCurve = 32905;
inline constexpr int Ellipse = 32863;
inline constexpr int EllipticArc = 32864;
inline constexpr int SmoothPolygon = 32880;
inline constexpr int RoundedRect = 32912;
inline constexpr int Balloon = 32930;
inline constexpr int CutLinear = 32875;
inline constexpr int JoinLinear = 32934;
inline constexpr int BulkRoads = 32877;
inline constexpr int BulkRailways = 32878;
inline constexpr int BulkRivers = 32879;
inline constexpr int BulkShapes = 32876;
inline constexpr int DrawLikeSelection = 32914;

// Tools menu
inline constexpr int EnclosedMove = 32860;
inline constexpr int EnclosedCopy = 32854;
inline constexpr int EnclosedFlip = 32856;
inline constexpr int EnclosedRotate = 32915;
inline constexpr int EnclosedDelete = 32855;
inline constexpr int DistanceSum = 32838;
inline constexpr int ArrivalTime = 32870;
inline constexpr int AngleMeasure = 32825;
inline constexpr int DrawingCentre = 32824;
inline constexpr int LayerMoveMerge = 32820;
inline constexpr int LayerCopyMerge = 32859;
inline constexpr int LayerSelectAll = 32821;
inline constexpr int Settings = 32771;

// Help
inline constexpr int Readme = 32796;
inline constexpr int About = 57664;

// Context menu of the view
inline constexpr int SelectMode = 32874;
// SelectionProperties is allowed only with exactly one object selected.
inline constexpr int SelectionProperties = 32812;
// The four image commands need exactly one selected object, and that object must be an image.
inline constexpr int ImageRotateLeft = 33010;
inline constexpr int ImageRotateRight = 33011;
inline constexpr int ImageRotate = 33012;
inline constexpr int ImageTrim = 33013;

// Tool panel
inline constexpr int SelectTool = 1006;
// The panel's tool buttons are checked by toolMode: Select 0, Road 1, Railway 2, River 3, Text 11,
// DecoratedText 49; other tools are checked through their command table entry.
inline constexpr int RoadTool = 1333;
inline constexpr int RailwayTool = 1334;
inline constexpr int RiverTool = 1335;
inline constexpr int PartsPalette = 1041;
inline constexpr int BridgeTool = 1884;
inline constexpr int NameBoxTool = 1404;
inline constexpr int TextTool = 1014;
inline constexpr int DecoratedTextTool = 1923;
inline constexpr int UnderlayTool = 1118;
inline constexpr int ImageTool = 1087;
inline constexpr int DeleteTool = 1088;
// MouseFree is checked for any axisLock except 3, and MouseAxisLock only for 3, so exactly one of
// the two is checked.
inline constexpr int MouseFree = 1100;
inline constexpr int MouseAxisLock = 1144;
inline constexpr int StretchRotate = 1945;
inline constexpr int LayerList = 1517;
inline constexpr int PropertyButton = 1016;

} // namespace CommandId
