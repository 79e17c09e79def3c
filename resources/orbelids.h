// Ids shared by the resource script and the program's code: menu and accelerator commands,
// resource ids and dialog control ids. Plain #defines only: the resource compiler reads this file.
#pragma once

// ---- resources ------------------------------------------------------------------------------------
#define IDI_APPICON 1          // the application icon, also the class icon of the program's windows
#define IDI_MAINWINDOW 223     // the main window object's icon: the same drawing
#define IDA_APPACCELERATORS 136
#define IDD_WIN95WARNING 225   // the 16-bit edition's Windows 95 warning

// ---- File menu --------------------------------------------------------------------------------------
#define IDM_NEWPINLIST 103
#define IDM_OPENPINLIST 104
#define IDM_SAVEPINLIST 105
#define IDM_PRINTSETUP 106
#define IDM_PRINT 107
#define IDM_EXIT 108
#define IDM_TENLARGESTCITIES 209
#define IDM_TENHIGHESTMOUNTAINS 210
#define IDM_TENDEEPESTOCEANDEPTHS 211
#define IDM_TENLONGESTRIVERS 212
#define IDM_TENLARGESTLAKES 213
#define IDM_TENHIGHESTVOLCANOES 214
#define IDM_USSTATESINFO 215
#define IDM_SAVEPINLISTAS 217
#define IDM_PRINTCHART 218

// ---- Edit menu --------------------------------------------------------------------------------------
#define IDM_UNDO 110
#define IDM_CUT 111
#define IDM_COPY 112
#define IDM_PASTE 113
#define IDM_DELETE 114
#define IDM_SETHOMELOCATION 115
#define IDM_DISTANCETOHOME 116
#define IDM_PREFERENCES 117
#define IDM_GETINFO 137
#define IDM_NEWMAPPIN 219
#define IDM_EDITMAPPIN 220
#define IDM_DELETEMAPPIN 221
#define IDM_SHOWMAPPININFO 222

// ---- Display menu -----------------------------------------------------------------------------------
#define IDM_ZOOMIN 135
#define IDM_ZOOMOUT 136
#define IDM_JUSTGLOBE 140
#define IDM_GRID 141
// The place lists the frame window inserts into the Display menu at run time.
#define IDM_CITIES 142
#define IDM_MAPPINS 143
#define IDM_MOUNTAINS 144
#define IDM_OCEANDEPTHS 145
#define IDM_VOLCANOES 146
#define IDM_RIVERS 229
#define IDM_SEASANDLAKES 230

// ---- Sound menu -------------------------------------------------------------------------------------
#define IDM_MUSIC 120
#define IDM_VOLUME1 121
#define IDM_VOLUME2 122
#define IDM_VOLUME3 123
#define IDM_VOLUME4 153
#define IDM_VOLUME5 154
#define IDM_VOLUME6 156
#define IDM_VOLUME7 157
#define IDM_NARRATION 206

// ---- Help menu --------------------------------------------------------------------------------------
#define IDM_ABOUT 254
#define IDM_HELP 256

// ---- commands reached by accelerators only -----------------------------------------------------------
#define IDM_PICONBROWSER 2005
#define IDM_LOGSCALE 3202

// ---- dialog controls ----------------------------------------------------------------------------------
#define IDC_YESNO_TEXT 1001
#define IDC_WIN95_SHOWAGAIN 1053

// ---- cursors of the globe (drawn by art/draw_media.py); the main window loads them in pairs ----
// Spin arrows, directions 1-8 clockwise from up: the normal set, then the 3-D city view's set.
#define IDCUR_SPIN_UP 123
#define IDCUR_SPIN_UPRIGHT 128
#define IDCUR_SPIN_RIGHT 154
#define IDCUR_SPIN_DOWNRIGHT 127
#define IDCUR_SPIN_DOWN 124
#define IDCUR_SPIN_DOWNLEFT 126
#define IDCUR_SPIN_LEFT 153
#define IDCUR_SPIN_UPLEFT 125
#define IDCUR_CITYSPIN_UP 171
#define IDCUR_CITYSPIN_UPRIGHT 1014
#define IDCUR_CITYSPIN_RIGHT 170
#define IDCUR_CITYSPIN_DOWNRIGHT 176
#define IDCUR_CITYSPIN_DOWN 175
#define IDCUR_CITYSPIN_DOWNLEFT 177
#define IDCUR_CITYSPIN_LEFT 178
#define IDCUR_CITYSPIN_UPLEFT 174
#define IDCUR_POINTER 160    // the pointer over the globe proper
#define IDCUR_INSIDE 158     // a magnifying glass: inside a city picture
#define IDCUR_HAND 159
#define IDCUR_CROSSHAIR 224
#define IDCUR_CITYMOVE 179   // the city zoom view's own cursor while the city picture is shown

// ---- the thumbs of the time, date and year bars: the two end thumbs (loaded, not drawn) and the slider
#define IDB_THUMBLEFT 183
#define IDB_THUMBRIGHT 184
#define IDB_THUMB 185

// ---- the time-line bar's pointer thumb (a position without a thumb text) ------------------------
#define IDB_POINTERTHUMB 186
