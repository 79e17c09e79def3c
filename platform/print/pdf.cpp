// The PDF a print job ends in: one page per printed page, each the printable raster as a
// deflated RGB image placed at the sheet's margin, the document's name as its title. Nothing in
// it depends on the clock, so the same drawing gives the same bytes.
#include <cstdio>
#include <string>

#include "platform/print/printer.h"

namespace plat::print {
namespace {

// A PDF string literal: backslash, parentheses and bytes outside printable ASCII escaped, so a
// Windows-1252 title survives as the same bytes (PDFDocEncoding agrees with it on letters).
std::string PdfString(const std::string& s) {
  std::string out = "(";
  for (unsigned char c : s) {
    if (c == '(' || c == ')' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 32 || c > 126) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + ")";
}

std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4f", v);
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

class Writer {
 public:
  std::vector<uint8_t> bytes;
  std::vector<size_t> offsets{0};  // object 0 is the free head

  void Put(const std::string& s) { bytes.insert(bytes.end(), s.begin(), s.end()); }
  void Put(const std::vector<uint8_t>& b) { bytes.insert(bytes.end(), b.begin(), b.end()); }
  void Begin(size_t id) {
    if (offsets.size() <= id) offsets.resize(id + 1, 0);
    offsets[id] = bytes.size();
    Put(std::to_string(id) + " 0 obj\n");
  }
  void End() { Put("\nendobj\n"); }
};

}  // namespace

std::vector<uint8_t> BuildPdf(const std::string& title, const PageGeometry& g, const std::vector<EncodedPage>& pages) {
  Writer w;
  w.Put("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
  const size_t n = pages.size();
  // Objects: 1 catalog, 2 page tree, 3 information, then per page: page, contents, image.
  auto page_id = [](size_t i) { return 4 + 3 * i; };
  w.Begin(1);
  w.Put("<< /Type /Catalog /Pages 2 0 R >>");
  w.End();
  w.Begin(2);
  std::string kids;
  for (size_t i = 0; i < n; ++i) kids += std::to_string(page_id(i)) + " 0 R ";
  w.Put("<< /Type /Pages /Count " + std::to_string(n) + " /Kids [" + kids + "] >>");
  w.End();
  w.Begin(3);
  w.Put("<< /Title " + PdfString(title) + " /Producer (3D Orbel) >>");
  w.End();
  const double pt_per_px = 72.0 / g.dpi;
  for (size_t i = 0; i < n; ++i) {
    const EncodedPage& p = pages[i];
    size_t id = page_id(i);
    // The raster sits at the margin, measured from the sheet's top-left corner.
    double iw = p.width * pt_per_px, ih = p.height * pt_per_px;
    double x = g.offset_x * pt_per_px, y = g.sheet_h_pt - g.offset_y * pt_per_px - ih;
    std::string content = "q " + Num(iw) + " 0 0 " + Num(ih) + " " + Num(x) + " " + Num(y) + " cm /Im0 Do Q\n";
    w.Begin(id);
    w.Put("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + Num(g.sheet_w_pt) + " " + Num(g.sheet_h_pt) +
          "] /Resources << /XObject << /Im0 " + std::to_string(id + 2) + " 0 R >> >> /Contents " + std::to_string(id + 1) +
          " 0 R >>");
    w.End();
    w.Begin(id + 1);
    w.Put("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream");
    w.End();
    w.Begin(id + 2);
    w.Put("<< /Type /XObject /Subtype /Image /Width " + std::to_string(p.width) + " /Height " + std::to_string(p.height) +
          " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode /Length " +
          std::to_string(p.deflated.size()) + " >>\nstream\n");
    w.Put(p.deflated);
    w.Put("\nendstream");
    w.End();
  }
  size_t xref = w.bytes.size();
  w.Put("xref\n0 " + std::to_string(w.offsets.size()) + "\n0000000000 65535 f \n");
  for (size_t i = 1; i < w.offsets.size(); ++i) {
    char line[32];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", w.offsets[i]);
    w.Put(line);
  }
  w.Put("trailer\n<< /Size " + std::to_string(w.offsets.size()) + " /Root 1 0 R /Info 3 0 R >>\nstartxref\n" +
        std::to_string(xref) + "\n%%EOF\n");
  return std::move(w.bytes);
}

}  // namespace plat::print
