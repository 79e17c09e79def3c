// The quiz game's push button: a 120 x 40 face from a bitmap resource with its text in centred
// lines, white while pressed and black otherwise. The game flashes it to show the right answer
// and draws it pressed while the player holds the matching flag.
#pragma once

#include <cstdint>

#include "app/buttons.h"
#include "classlib/values.h"

class GameButton : public Button {
 public:
  static constexpr int kWidth = 120;
  static constexpr int kHeight = 40;
  static constexpr int kWrapWidth = 16;       // characters a line
  static constexpr int kLongestText = 80;     // a longer text shows "Text too long"

  GameButton(int32_t id, int16_t bitmapId);
  ~GameButton() override;

  static ClassDescriptor classDescriptor;
  const ClassDescriptor& isA() const override;
  LRESULT Process_ERASEBKGND(UINT message, WPARAM wParam, LPARAM lParam) override;
  int OREDrawImage(DRAWITEMSTRUCT* item) override;
  int IsOwnerDrawn() override;
  // Makes the owner-drawn window once, hidden; 1 when the button has its window.
  int CreateW(HWND parent, HFONT font, const char* text, DWORD style, Rect rect) override;
  using Button::CreateW;

  // Stores the text and repaints at once.
  void setText(const char* text);
  const char* getText() const { return text.str(); }
  void HandleSelectionState(HDC dc, UINT state);
  void drawPressed(int pressed);
  void FlashButton(int count, DWORD wait);
  // Draws the face and the text on the memory context and copies the face to the device context.
  void DrawBitmapAndText(HDC screenDC, HDC compatDC, UINT state, HBITMAP bitmap);

 private:
  HBITMAP loadFace() const;

  int16_t bitmap;
  HFONT font = nullptr;
  String text;
};
