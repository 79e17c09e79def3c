// The flight after each round: every player's destination along a great circle by the miles won,
// the globe turned to the middle of the flights, and the travel lines drawn step by step.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "app/cursors.h"
#include "app/errors.h"
#include "app/program.h"
#include "app/pumps.h"
#include "game/game.h"
#include "game/gameint.h"
#include "game/gamemix.h"
#include "globe/camera.h"
#include "globe/measure.h"
#include "globe/navigate.h"
#include "globe/tiling.h"
#include "imaging/avireader.h"
#include "imaging/bbits.h"
#include "imaging/translate.h"
#include "mainwin/orbelwin.h"
#include "media/filename.h"
#include "platform/crt.h"
#include "platform/win.h"

namespace {

// The flight loop counts from 0 to this value inclusive, so it makes 21 passes; pass 0 moves
// nobody and shows the starting picture.
constexpr int kTravelSteps = 20;
constexpr DWORD kTravelStepMs = 200;
constexpr int kDrawingRight = 476;
constexpr int kScoreX = 10;
constexpr int kScoreY = 50;
constexpr int kScoreGap = 5;

// The sum is made in unsigned arithmetic so that an angle runs past half a turn and wraps instead
// of overflowing a signed integer.
BinaryAngle Plus(BinaryAngle angle, uint32_t units) {
  return static_cast<BinaryAngle>(static_cast<uint32_t>(angle) + units);
}

}  // namespace


// Gives each active player a line of one point, the present position, for the flight to extend. If
// memory runs out, the players not yet reached keep the null line set by freeTravelLines, and
// drawTravelLines passes over them.
void GameObject::startTravelLines() {
  freeTravelLines();
  for (int p = 0; p < numPlayers; ++p) {
    auto* line = static_cast<LatLongLine*>(std::malloc(sizeof(int16_t) + sizeof(BinaryAngle[2])));
    if (!line) {
      ReportError(kErrorMemory, 0);
      return;
    }
    line->count = 1;
    // The points of a line are only 2-byte aligned: copied in, never pointed at.
    const BinaryAngle point[2] = {players[p].latitude, players[p].longitude};
    std::memcpy(line->points[0], point, sizeof point);
    players[p].travelLine = line;
  }
}

// Goes through the whole player array, not just the first numPlayers, so lines left by a larger
// group are released too. Setting each pointer to null makes a repeated call harmless.
void GameObject::freeTravelLines() {
  for (PlayerRecord& p : players) {
    std::free(p.travelLine);
    p.travelLine = nullptr;
  }
}

// The lines are drawn into the globe's own frame, not onto the screen, so they appear only once
// that frame is blitted.
void GameObject::drawTravelLines() {
  for (int p = 0; p < numPlayers; ++p)
    if (players[p].travelLine && players[p].travelLine->count > 0)
      DrawGreatCircleSpans(theOrbl->globePAVI, theMainGlobe, players[p].travelLine, players[p].lineColour);
}

void GameObject::loadGameGlobe() {
  IsGameGlobeLoaded = 1;
  char path[260];
  FileName("gphys.avi", path);
  theOrbl->OpenGlobeAvi(path, 1, 8);
  SetGlobeLatLong(theMainGlobe, theMainGlobe->currentLatitude, theMainGlobe->currentLongitude);
  theOrbl->globeFrame = theMainGlobe->frame;
  PAVIMarkStale(theOrbl->globePAVI);
  getModeSpecificAVIFrame(theOrbl->globePAVI, theOrbl->globeFrame);
}

// Sets the destinations that doGlobeTravelThang flies to, then turns the globe and prepares its
// frame. The game globe is loaded on first use.
void GameObject::computeTravelDestinations() {
  if (!IsGameGlobeLoaded) loadGameGlobe();
  for (int i = 0; i < numPlayers; ++i) {
    PlayerRecord& p = players[i];
    // A player without miles keeps the destination already stored, and that point still counts in
    // the average below.
    if (p.milesThisRound <= 0) continue;
    BinaryAngle targetLatitude = GameHomeLatitude, targetLongitude = GameHomeLongitude;
    // Below the turning mileage the target is the antipode of home, after that home itself. A home
    // at 40 N 100 W has its antipode at 40 S 80 E: the latitude is negated and half a turn,
    // 0x80000000 units, is added to the longitude.
    if (p.totalMiles < kTurnForHomeMiles) {
      // Out towards the far side of the Earth first.
      targetLatitude = static_cast<BinaryAngle>(0u - static_cast<uint32_t>(GameHomeLatitude));
      targetLongitude = Plus(GameHomeLongitude, 0x80000000u);
    }
    // With rand() at most 32767, the shift is at most 4,194,176 units, about 0.35 of a degree in
    // each coordinate.
    if (p.latitude == GameHomeLatitude && p.longitude == GameHomeLongitude) {
      // From home, home and its antipode do not fix one great circle: move the target a little.
      targetLatitude = Plus(targetLatitude, static_cast<uint32_t>(rand()) * 128u);
      targetLongitude = Plus(targetLongitude, static_cast<uint32_t>(rand()) * 128u);
    }
    BinaryAngle out[2];
    PointOnGreatCircle(p.latitude, p.longitude, targetLatitude, targetLongitude,
                       static_cast<BinaryAngle>(MilesToArc(static_cast<uint32_t>(p.milesThisRound))), out);
    p.destinationLatitude = out[0];
    p.destinationLongitude = out[1];
  }
  // The globe turns to the middle of everyone's start and end.
  Point4 sum{0, 0, 0, 0};
  // Unit vectors are summed rather than angles, because angles break at the date line: longitudes
  // 179 and -179 would average to 0, while their vectors point to 180.
  for (int i = 0; i < numPlayers; ++i) {
    const BinaryAngle points[2][2] = {{players[i].latitude, players[i].longitude},
                                      {players[i].destinationLatitude, players[i].destinationLongitude}};
    for (const auto& point : points) {
      const Spherical s{1.0, BinaryAngleToRadians(point[1]), BinaryAngleToRadians(point[0])};
      Point4 v;
      SphericalToCartesian(&v, &s);
      sum.x += v.x;
      sum.y += v.y;
      sum.z += v.z;
    }
  }
  // When the vectors cancel exactly there is no middle direction, and the globe is turned to
  // latitude 0, longitude 0.
  Spherical centre{1.0, 0.0, 0.0};
  if (sum.x != 0 || sum.y != 0 || sum.z != 0) CartesianToSpherical(&centre, &sum);
  TurnGlobeTo(theMainGlobe, RadiansToBinaryAngle(centre.latitude), RadiansToBinaryAngle(centre.longitude));
  // The frame number is taken after the turn, since it belongs to the new position; the background
  // is then mixed into the frame just fetched.
  theOrbl->globeFrame = theMainGlobe->frame;
  getModeSpecificAVIFrame(theOrbl->globePAVI, theOrbl->globeFrame);
  addBkgrdToGameGlobeFrame();
  travelStep = 0;
}

// Brings the globe frame to the background's colours, then hands both to the overload that mixes
// them. It expects a freshly fetched frame, because the pixels are translated on each call and a
// second pass would remap indices already remapped.
void GameObject::addBkgrdToGameGlobeFrame() {
  PAVI* globe = theOrbl->globePAVI;
  if (!globe || !globe->currentFrame || !backgroundCopy) return;
  BITMAPINFOHEADER* frame = globe->currentFrame;
  // The table must be built while the frame still has its own colours, so CopyDIBColorTable comes
  // last. Later calls reuse the table.
  if (!colourTranslationTable) {
    PALETTEENTRY* entries = BuildPaletteEntryOfDIBColorTable(backgroundCopy);
    colourTranslationTable = BuildDIBColorTranslationTable(frame, entries);
    std::free(entries);
    CopyDIBColorTable(frame, backgroundCopy);
  }
  if (!EqualColourTables(frame, backgroundCopy)) CopyDIBColorTable(frame, backgroundCopy);
  if (colourTranslationTable) TranslateDIBPixels(frame, colourTranslationTable);
  ConvertDIBColors(backgroundCopy, frame);
  PAVIMarkStale(globe);
  addBkgrdToGameGlobeFrame(globe, backgroundCopy, globeMixLookupTable);
}

// Plays the flight and returns only when it is over, moving each player's miles from
// milesThisRound to totalMiles on the way. The destinations must already have been computed.
void GameObject::doGlobeTravelThang() {
  CaptureMouseNested();
  FlushUserInput();
  uint32_t finalTotal[kMaxPlayers] = {};
  int32_t toFly[kMaxPlayers] = {};
  double step[kMaxPlayers] = {};
  int standing = 0;
  for (int p = 0; p < numPlayers; ++p) {
    // The exact totals are fixed beforehand because the steps drop fractions: 1010 miles give
    // steps of 50.5, counted as 50, so twenty steps reach only 1000 until the last one stores the
    // full sum.
    finalTotal[p] = players[p].totalMiles + static_cast<uint32_t>(players[p].milesThisRound);
    toFly[p] = players[p].milesThisRound;
    step[p] = toFly[p] / static_cast<double>(kTravelSteps);
    standing += step[p] == 0;
  }
  int count = 0;
  TextStruct* scores = getTextStruct(8, &count);
  if (!scores) {
    ReportError(kErrorOwnText, 0, "GameObject::doGlobeTravelThang - returned NULL TextStruct *.");
    ReleaseMouseNested();
    return;
  }
  const int scoreY = GameY(kScoreY), globeY = GameY(kGameGlobeY);
  HRGN textRegion = TextStructsRegion(kScoreX, scoreY, kScoreGap, count, scores);
  std::free(scores);
  RECT text;
  GetRgnBox(textRegion, &text);
  DeleteObject(textRegion);
  // One rectangle covers both scores and globe. Its top left corner is the origin of the drawing
  // bitmap, which is why area.left and area.top are subtracted from the positions below.
  const RECT area = {text.left, std::min<LONG>(text.top, globeY), kDrawingRight, globeY + kGameGlobeSize};
  const int w = area.right - area.left, h = area.bottom - area.top;

  HDC screen = GetDC(mainWindowHandle);
  HDC back = CreateCompatibleDC(screen);
  HDC memory = CreateCompatibleDC(screen);
  HDC info = CreateCompatibleDC(screen);
  if (!screen || !back || !memory || !info) {
    ReportError(kErrorOwnText, 0, !screen ? "GameObject::doGlobeTravelThang - retrieved NULL screen from orbel."
                                  : !back ? "GameObject::doGlobeTravelThang - retrieved NULL back from orbel."
                                  : !memory ? "GameObject::doGlobeTravelThang - retrieved NULL mem from orbel."
                                            : "GameObject::doGlobeTravelThang - retrieved NULL infoDC from orbel.");
    return;
  }
  // Made compatible with the screen, since a bitmap compatible with a new memory DC would be
  // monochrome.
  HBITMAP drawing = CreateCompatibleBitmap(screen, w, h);
  HBITMAP textCopy = CreateCompatibleBitmap(screen, text.right - text.left, text.bottom - text.top);
  HGDIOBJ oldBack = SelectObject(back, theOrbl->backgroundBitmap);
  HGDIOBJ oldMemory = SelectObject(memory, drawing);
  HGDIOBJ oldInfo = SelectObject(info, textCopy);
  BitBlt(memory, 0, 0, w, h, back, area.left, area.top, SRCCOPY);
  // Keeps the bare background under the scores, so that each redraw can wipe the old text before
  // printing the new.
  BitBlt(info, 0, 0, text.right - text.left, text.bottom - text.top, back, text.left, text.top, SRCCOPY);

  // Everything is composed in the memory bitmap and reaches the screen in a single blit, which
  // avoids flicker. The lines must go into the globe frame before it is blitted.
  auto redraw = [&] {
    BitBlt(memory, text.left - area.left, text.top - area.top, text.right - text.left, text.bottom - text.top, info, 0,
           0, SRCCOPY);
    drawTravelLines();
    theOrbl->BlitAviFrame(memory, theOrbl->globeDrawDib, theOrbl->globePAVI, kGameGlobeX - area.left,
                          globeY - area.top, 0);
    printTextAndCalcRegion(8, kScoreX - area.left, scoreY - area.top, kScoreGap, memory);
    BitBlt(screen, area.left, area.top, w, h, memory, 0, 0, SRCCOPY);
  };
  // printTextAndCalcRegion answers a region that the redraw does not keep.
  redraw();
  HRGN drawn = CreateRectRgn(area.left, area.top, area.right, area.bottom);
  if (!drawn) ReportError(kErrorOwnText, 0, "GameObject::doGlobeTravelThang failed to create tempR region.");
  setQuestionRegion(drawn);

  // With nobody moving, a short pause replaces the animation.
  if (standing == numPlayers) {
    BusyWait(500);
  } else {
    // Input already waiting would otherwise cut the flight short at its first step.
    FlushUserInput();
    bool cut = false;
    for (travelStep = 0; travelStep <= kTravelSteps; ++travelStep) {
      const DWORD noted = GetTickCount();
      for (int p = 0; p < numPlayers; ++p) {
        PlayerRecord& player = players[p];
        // Multiplying before dividing keeps rounding from adding up: 1010 miles at step 7 give
        // 353, not 7 times 50. At the last step k equals the full mileage.
        const int32_t k = toFly[p] * travelStep / kTravelSteps;
        if (k <= 0) continue;
        BinaryAngle point[2];
        // Each point is measured from the unchanged starting position, not from the previous
        // point, so errors do not accumulate along the line.
        PointOnGreatCircle(player.latitude, player.longitude, player.destinationLatitude,
                           player.destinationLongitude, static_cast<BinaryAngle>(MilesToArc(static_cast<uint32_t>(k))),
                           point);
        // The line may come back at a new address; on a null result the player keeps the old one.
        if (LatLongLine* grown = AddPointToLine(player.travelLine, point[0], point[1])) player.travelLine = grown;
        player.totalMiles += static_cast<uint32_t>(step[p]);
        player.milesThisRound -= static_cast<int32_t>(step[p]);
      }
      if (travelStep == kTravelSteps) {
        for (int p = 0; p < numPlayers; ++p) {
          players[p].milesThisRound = 0;
          players[p].totalMiles = finalTotal[p];
        }
      }
      if (!cut || travelStep == kTravelSteps) redraw();
      if (cut) continue;
      MSG msg;
      if (PumpOneMessageNoCommands(&msg)) {
        // The message is put back in the queue instead of being lost, whether or not it ends the
        // animation.
        PostMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
        if (!KeepsAnimationGoing(msg.message)) {
          cut = true;  // the remaining steps run at once and only the last is drawn
          continue;
        }
      }
      // The wait runs from the start of the pass, so time spent drawing counts towards the 200 ms.
      BusyWaitUntil(noted + kTravelStepMs);
    }
  }
  // The old objects go back first, because GDI does not delete a bitmap while it is selected into
  // a DC. The background bitmap belongs to theOrbl and is only deselected.
  SelectObject(info, oldInfo);
  SelectObject(memory, oldMemory);
  SelectObject(back, oldBack);
  DeleteObject(textCopy);
  DeleteObject(drawing);
  DeleteDC(info);
  DeleteDC(memory);
  DeleteDC(back);
  ReleaseDC(mainWindowHandle, screen);
  ReleaseMouseNested();
}
