// Command ids of the menus, toolbars and accelerators, the status-bar panes,
// the bars and the toolbar bitmaps. The values are those that the string
// table and stored layouts key on; keep them.
#pragma once

namespace cmd {

// File menu and document commands.
constexpr int FileNew = 57600;
constexpr int FileOpen = 57601;
constexpr int FileSave = 57603;
constexpr int FileSaveAs = 57604;
constexpr int Print = 57607;
constexpr int PrintPreview = 57609;
constexpr int PrintSetup = 32840;
constexpr int ExportPdf = 32852;
constexpr int ExportVideo = 32853;
constexpr int Preferences = 32796;
constexpr int Exit = 57665;

// Image discs made from photos, opened and grown, and a first album from photos.
constexpr int NewAlbumFromPhotos = 32860;
constexpr int MakeDisc = 32861;
constexpr int OpenDisc = 32862;
constexpr int AddPhotosToDisc = 32863;

// Page navigation and page operations.
constexpr int PrevPage = 32814;
constexpr int NextPage = 32815;
constexpr int FirstPage = 32817;
constexpr int LastPage = 32818;
constexpr int GoToPage = 32819;
constexpr int NewPage = 32805;
constexpr int InsertPage = 32809;
constexpr int DuplicatePage = 32810;
constexpr int DeletePage = 32811;

// Undo and redo of every edit; the clipboard.
constexpr int Undo = 32850;
constexpr int Redo = 32851;
constexpr int Copy = 57634;
constexpr int Cut = 57635;
constexpr int Paste = 57637;

// Page settings and editing-time switches.
constexpr int SoundSettings = 32797;
constexpr int PageEffectSettings = 32804;
constexpr int AnimationSwitch = 32799;
constexpr int ZoomSwitch = 32801;
constexpr int SoundSwitch = 32829;
constexpr int PageEffectsSwitch = 32838;
constexpr int MountSettings = 32828;

// Automatic playback.
constexpr int StartPlayback = 32812;
constexpr int StopPlayback = 32813;

// Side windows.
constexpr int DiscWindow = 32794;
constexpr int BitmapWindow = 32802;
constexpr int ContentsWindow = 32820;
constexpr int HideSideWindows = 32816;

// Bars.
constexpr int StandardToolBar = 59392;
constexpr int EditingToolBar = 32823;
constexpr int StatusBar = 59393;
constexpr int LargeIcons = 32839;

// Editing tools (the view's EditTool in the comments).
constexpr int ToolSelect = 32774;        // 0
constexpr int ToolDelete = 32775;        // 1
constexpr int ToolToFront = 32776;       // 2
constexpr int ToolToBack = 32777;        // 3
constexpr int ToolSquare = 32781;        // 4
constexpr int ToolRounded = 32782;       // 5
constexpr int ToolCircle = 32783;        // 6
constexpr int ToolHeart = 32784;         // 7
constexpr int ToolRotate = 32785;        // 8
constexpr int ToolPictureEffect = 32786; // 9
constexpr int ToolPaint = 32788;         // 10
constexpr int ToolNoFrame = 32789;       // 11
constexpr int ToolThinFrame = 32790;     // 12
constexpr int ToolMediumFrame = 32791;   // 13
constexpr int ToolThickFrame = 32792;    // 14
constexpr int ToolCaption = 32795;       // 15
constexpr int ToolAnimation = 32798;     // 17
constexpr int ToolZoom = 32800;          // 18
constexpr int Color = 32787;

// Help and about.
constexpr int HelpContents = 32827;
constexpr int HelpKeyword = 57666;
constexpr int HelpUsing = 57668;
constexpr int About = 57664;

} // namespace cmd

// Status-bar panes after the stretching message pane.
namespace pane {
constexpr int Color = 57617;
constexpr int Sound = 57616;
constexpr int Effect = 57615;
constexpr int Page = 57618;
} // namespace pane

// Control-bar ids of the four toolbars and of the status bar.
namespace bar {
constexpr int StandardSmall = 0xEA61;
constexpr int StandardLarge = 0xEA63;
constexpr int EditingSmall = 0xEA62;
constexpr int EditingLarge = 0xEA60;
constexpr int Status = 0xE801;
} // namespace bar

// Bitmap and button-list resources of the toolbars.
namespace res {
constexpr int StandardSmallButtons = 2;
constexpr int StandardLargeButtons = 364;
constexpr int EditingSmallButtons = 363;
constexpr int EditingLargeButtons = 365;
constexpr int StandardSmallChecked = 370;
constexpr int StandardLargeChecked = 380;
constexpr int EditingSmallChecked = 371;
constexpr int EditingLargeChecked = 379;
constexpr int EditingSmallColorOverlay = 377;
constexpr int EditingLargeColorOverlay = 378;
} // namespace res
