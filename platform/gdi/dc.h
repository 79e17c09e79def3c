// Device contexts: what is selected, the drawing state, the mapping from logical to device
// coordinates, and the clip that every output passes through.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/gdi/objects.h"

namespace plat::gdi {

enum class DCType { Memory, Window, Display, Info };
struct DeviceCaps;  // answers of a DC on another device (device.h)
struct DeviceLink;

// Everything SaveDC keeps.
struct DCState {
  HBITMAP bitmap = nullptr;
  HPEN pen = nullptr;
  HBRUSH brush = nullptr;
  HFONT font = nullptr;
  HPALETTE palette = nullptr;
  std::shared_ptr<PenObj> pen_obj;
  std::shared_ptr<BrushObj> brush_obj;
  std::shared_ptr<FontObj> font_obj;
  std::shared_ptr<PaletteObj> palette_obj;
  bool palette_background = false;
  COLORREF text = 0x000000;
  COLORREF bk = 0xFFFFFF;
  int bk_mode = OPAQUE;
  int rop2 = R2_COPYPEN;
  int stretch_mode = BLACKONWHITE;
  int poly_fill = ALTERNATE;
  UINT text_align = TA_LEFT | TA_TOP | TA_NOUPDATECP;
  int char_extra = 0;
  POINT cur{0, 0};
  POINT brush_org{0, 0};
  int map_mode = MM_TEXT;
  POINT wnd_org{0, 0}, vp_org{0, 0};
  SIZE wnd_ext{1, 1}, vp_ext{1, 1};
  std::optional<Region> clip;  // the program's clip, in device coordinates
};

struct DCObj : Object {
  DCObj() : Object(OBJ_DC) {}
  DCType type = DCType::Memory;
  std::shared_ptr<Surface> surf;
  HWND owner = nullptr;
  int org_x = 0, org_y = 0;    // device (0,0) on the surface
  std::optional<Region> vis;   // window DCs: visible region in surface coordinates
  DCState st;
  std::vector<DCState> saves;
  // The clip in surface coordinates: surface bounds, visible region and program clip.
  Region eff;
  bool eff_valid = false;
  bool scaled = false;  // the logical-to-device mapping is not an identity scale
  std::shared_ptr<DeviceCaps> caps;
  std::shared_ptr<DeviceLink> device;  // a printer behind the DC (device.h)
  bool printer = false;
};

DCObj* PeekDC(HDC dc);
// PeekDC for a public call: an unknown handle also sets the last error.
DCObj* DC(HDC dc);
std::shared_ptr<DCObj> FindDC(HDC dc);
HDC NewDC(DCType type, std::shared_ptr<Surface> surf);

// The clip every output goes through, in surface coordinates.
const Region& Clip(DCObj& dc);
inline void InvalidateClip(DCObj& dc) { dc.eff_valid = false; }

// Logical <-> device coordinates.
POINT ToDevice(const DCObj& dc, int x, int y);
POINT ToLogical(const DCObj& dc, int x, int y);
int ScaleX(const DCObj& dc, int dx);  // a logical width as device pixels (signed)
int ScaleY(const DCObj& dc, int dy);
// A logical rectangle as a normalised surface rectangle (device origin applied).
RECT ToSurfaceRect(const DCObj& dc, int left, int top, int right, int bottom);
void UpdateScaled(DCObj& dc);

// Selection helpers shared by SelectObject and RestoreDC.
bool SelectBitmapInto(DCObj& dc, HDC handle, HBITMAP bitmap);

}  // namespace plat::gdi
