// Blocks, digits and the pictures that carry words.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "art.h"
#include "pictures.h"

namespace {

// The largest size at which a digit, outline included, fills a fw × fh cell.
double DigitSize(cairo_t* cr, TextStyle st, int fw, int fh) {
  // Only "0" is measured, which works because the digits of DejaVu Sans share one width.
  double size = FitSize(cr, st, "0", fw - 1);
  // With a cell 35 high and an outline of 4, (35 - 2 - 4) / 0.73 allows a size of about 39.7. The
  // 2 keeps a small margin.
  const double byHeight = (fh - 2 - st.outline) / 0.73;  // cap height of DejaVu Sans Bold
  return std::min(size, byHeight);
}

// Draws 0 to 9 side by side, digit d starting at x = d * fw. The style is a copy, so setting its
// size leaves the caller's alone.
Image DigitStrip(int fw, int fh, TextStyle st) {
  Canvas c(fw * 10, fh);
  // One size is settled before any frame is drawn, so all ten digits have the same height.
  st.size = DigitSize(c.cr(), st, fw, fh);
  EachFrame(c, fw, fh, 10, 1, [&](cairo_t* cr, int d, int) {
    DrawText(cr, st, std::to_string(d), fw / 2.0, fh / 2.0);
  });
  return c.Keyed();
}

// Equal top and bottom colours turn the vertical blend into a flat one. Callers that want tinted
// text overwrite both fields.
TextStyle InkText(double size, Font font = Font::Sans) {
  TextStyle st;
  st.font = font;
  st.size = size;
  st.top = st.bottom = palette::kInk;
  return st;
}

}  // namespace

Image MakeBlocks() {
  Canvas c(300, 100);
  // Colours run across and the lit state runs down, so the lit block of colour 5 lies at (250,
  // 50).
  for (int lit = 0; lit < 2; ++lit) {
    for (int colour = 0; colour < 6; ++colour) DrawBlock(c.cr(), colour * 50, lit * 50, 50, colour, lit == 1);
  }
  return c.Keyed();
}

Image MakeScoreDigits() { return DigitStrip(20, 23, LabelStyle(30)); }

Image MakeRecordDigits() { return DigitStrip(19, 23, LabelStyle(30)); }

Image MakeLevelDigits() {
  TextStyle st = LabelStyle(40);
  st.top = Hex(0xfff4a0);
  st.bottom = Hex(0xff9a1e);
  // This has to be set before DigitStrip, because DigitSize takes the outline off the height the
  // digit may fill.
  st.outline = 4;
  return DigitStrip(30, 35, st);
}

Image MakeMenu() {
  struct Item {
    const char* text;
    int block;
    Rgb colour;
  };
  // An item's index is its row in the sheet. EXTRA has the same grey as its title bar in MakeHelp,
  // so change both together.
  const Item items[4] = {{"START", 0, palette::kPlum},
                         {"EXTRA", 3, Hex(0x8c889c)},
                         {"INPUT", 1, palette::kPlum},
                         {"RECORDS", 2, palette::kPlum}};
  Canvas c(174, 120);
  EachFrame(c, 174, 30, 1, 4, [&](cairo_t* cr, int, int i) {
    DrawPill(cr, 0.5, 0.5, 173, 29, 14, items[i].colour);
    DrawBlock(cr, 7, 5, 20, items[i].block, false);
    // The text is centred at 97 rather than at the pill's middle, 87, to make room for the block
    // that covers x = 7 to 27.
    DrawText(cr, LabelStyle(18), items[i].text, 97, 15);
  });
  return c.Keyed();
}

Image MakeHelp() {
  struct Line {
    // Must never be null, because its first character is read to choose the layout.
    const char* key;  // empty: the text spans the line
    const char* text;
  };
  struct Panel {
    const char* title;
    Rgb colour;
    std::vector<Line> lines;
  };
  // Indexed [row][column] as the frames lie in the sheet.
  const Panel panels[2][3] = {
      {{"START", BlockColour(0),
        {{"", "Start a new game."}, {"", "Line up three blocks"}, {"", "of one colour to clear"},
         {"", "them. Chains score more!"}}},
       {"INPUT: KEYBOARD", BlockColour(1),
        {{"\u2190 \u2192", "move"}, {"\u2193", "drop faster"}, {"Z  X", "turn colours"}, {"A", "sweep junk"},
         {"Z here", "to the joypad"}}},
       {"RECORDS", Hex(0x1c9a62),
        {{"", "The best of this"}, {"", "session: high score,"}, {"", "level, longest chain"}, {"", "and more."}}}},
      {{"EXTRA", Hex(0x8c889c), {}},  // drawn below: plainly not available
       {"INPUT: JOYPAD", BlockColour(1),
        {{"Pad", "move, drop"}, {"1, 3 / 2", "turn colours"}, {"4", "sweep junk"}, {"1 here", "to the keys"}}},
       {"PLUMBRICK", palette::kPlum, {{"", "Have fun!"}}}},
  };
  Canvas c(462, 196);
  // The callback gets the column first, while the table is indexed by row first.
  EachFrame(c, 154, 98, 3, 2, [&](cairo_t* cr, int col, int row) {
    const Panel& p = panels[row][col];
    DrawCard(cr, 0, 0, 154, 98, 10);
    RoundedRect(cr, 4, 4, 146, 22, 7);
    SetColour(cr, p.colour);
    cairo_fill(cr);
    TextStyle title = LabelStyle(13);
    // Fitting to 140 keeps a long title such as "INPUT: KEYBOARD" inside the coloured bar, which
    // is 146 wide.
    title.size = FitSize(cr, title, p.title, 140);
    DrawText(cr, title, p.title, 77, 15);
    // The unavailable item is recognised by its place in the sheet, not by its title, so this test
    // must move along if the panels are rearranged. Its list of lines is empty, and the early
    // return skips the normal layout.
    if (row == 1 && col == 0) {
      TextStyle big = InkText(17, Font::SansBold);
      big.top = big.bottom = Hex(0xc0302a);
      DrawText(cr, big, "NOT AVAILABLE", 77, 48);
      DrawText(cr, InkText(11), "This item has no use", 77, 70);
      DrawText(cr, InkText(11), "in this version.", 77, 84);
      return;
    }
    // Five lines need tighter spacing to fit the card: they sit at y = 35, 48, 61, 74 and 87. Four
    // lines sit at 37, 52.5, 68 and 83.5.
    const double step = p.lines.size() > 4 ? 13 : 15.5;
    double y = p.lines.size() > 4 ? 35 : 37;
    for (const Line& l : p.lines) {
      if (l.key[0] == '\0') {
        DrawText(cr, InkText(11), l.text, 77, y);
      } else {
        TextStyle key = InkText(11, Font::SansBold);
        key.top = key.bottom = Scale(p.colour, 0.8);
        // Keys end at x = 56 and their descriptions begin at x = 64, so both columns line up
        // whatever the length of the key.
        DrawText(cr, key, l.key, 56, y, Align::Right);
        DrawText(cr, InkText(11), l.text, 64, y, Align::Left);
      }
      y += step;
    }
  });
  return c.Keyed();
}

Image MakeStartPrompt() {
  Canvas c(92, 27);
  DrawPill(c.cr(), 0.5, 0.5, 91, 26, 13, Hex(0xff7a2f));
  TextStyle st = LabelStyle(15);
  st.size = FitSize(c.cr(), st, "PRESS Z", 80);
  DrawText(c.cr(), st, "PRESS Z", 46, 13.5);
  return c.Keyed();
}

Image MakeIntroLetters() {
  const char* letters[5] = {"R", "E", "A", "D", "Y"};
  const Rgb colours[5] = {BlockColour(0), BlockColour(1), Hex(0xf0a000), BlockColour(4), palette::kPlum};
  Canvas c(235, 52);
  // Letter, colour and frame share the index i, so the two arrays must stay in the same order.
  EachFrame(c, 47, 52, 5, 1, [&](cairo_t* cr, int i, int) {
    DrawPill(cr, 0.5, 0.5, 46, 51, 11, colours[i]);
    TextStyle st = LabelStyle(34);
    st.outline = 4.5;
    DrawText(cr, st, letters[i], 23.5, 26.5);
  });
  return c.Keyed();
}

Image MakeAllClear() {
  Canvas c(150, 47);
  cairo_t* cr = c.cr();
  // The pill starts at y = 4.5 rather than at the top edge, which lets the stars at its upper
  // corners stick out above it.
  DrawPill(cr, 0.5, 4.5, 149, 38, 19, Hex(0xff4fa3));
  TextStyle st = LabelStyle(22);
  st.size = FitSize(cr, st, "ALL CLEAR!", 118);
  DrawText(cr, st, "ALL CLEAR!", 75, 23.5);
  for (int side = 0; side < 2; ++side) {
    // The stars mirror each other: 141 is 150 - 9, and the tilt changes sign. They come after the
    // pill and the text so that they lie on top.
    StarPath(cr, side ? 141 : 9, 10, 9, 4, 5, side ? 15 : -15);
    FillInked(cr, palette::kGold, 1.5);
  }
  return c.Keyed();
}

Image MakeLevelLabel() {
  Canvas c(47, 33);
  TextStyle st = LabelStyle(16);
  // The narrowing is set before FitSize is called, so the style being fitted is the one that is
  // drawn.
  st.xScale = 0.86;
  st.size = FitSize(c.cr(), st, "LEVEL", 46);
  DrawText(c.cr(), st, "LEVEL", 23.5, 17);
  return c.Keyed();
}

Image MakeGameOver() {
  Canvas c(389, 92);
  EachFrame(c, 389, 46, 1, 2, [&](cairo_t* cr, int, int row) {
    // The upper frame, row 0, is the ordinary ending; the lower one is for reaching level 99.
    const bool top = row == 1;
    DrawPill(cr, 0.5, 0.5, 388, 45, 22, top ? Hex(0xffa81e) : Hex(0x50308a));
    TextStyle st = LabelStyle(30);
    st.outline = 5;
    if (!top) {
      st.bottom = Hex(0xffb0c8);
    }
    const char* text = top ? "YOU REACHED LEVEL 99!" : "GAME OVER";
    st.size = FitSize(cr, st, text, 350);
    DrawText(cr, st, text, 194.5, 23);
  });
  return c.Keyed();
}

Image MakeBubble() {
  Canvas c(113, 84);
  cairo_t* cr = c.cr();
  // The body holds the 82 × 45 message at (16, 16); the tail points down to
  // the mascot's head.
  RoundedRect(cr, 2, 2, 109, 66, 16);
  // The tail is a second sub-path that begins and ends inside the body, whose lower edge is at y =
  // 68. The overlap leaves no gap, and one FillInked call covers both shapes.
  cairo_move_to(cr, 74, 64);
  cairo_curve_to(cr, 84, 72, 96, 78, 104, 82);
  cairo_curve_to(cr, 98, 74, 96, 68, 96, 62);
  cairo_close_path(cr);
  // An outline 2.5 wide reaches 1.25 inwards from its path, to 3.25 on the left and top. The white
  // body patch below starts at 3.5, so it hides the ink at the joint but spares the outer edge.
  FillInked(cr, Rgb{1, 1, 1}, 2.5);
  // Paint the joint of body and tail white again, over the outline between them.
  RoundedRect(cr, 3.5, 3.5, 106, 63, 14.5);
  SetColour(cr, Rgb{1, 1, 1});
  // Filling also clears the path, so the tail patch starts afresh, while the white source colour
  // stays set for it.
  cairo_fill(cr);
  // The same tail drawn slightly smaller, with its tip at (101, 79) instead of (104, 82), so that
  // a rim of ink remains around it.
  cairo_move_to(cr, 77, 63);
  cairo_curve_to(cr, 86, 70, 96, 76, 101, 79);
  cairo_curve_to(cr, 96, 72, 94.5, 67, 94.5, 63);
  cairo_close_path(cr);
  cairo_fill(cr);
  return c.Keyed();
}

Image MakeMessages() {
  const char* bonuses[5] = {"10,000", "50,000", "100,000", "500,000", "1,000,000"};
  const char* cheers[14] = {"Nice!",     "Great!",     "Super!",   "Wow!",       "Cool!",
                            "Awesome!",  "Amazing!",   "Brilliant!", "Fantastic!", "Yay!",
                            "Well done!", "Keep going!", "Splendid!", "Nice chain!"};
  // Column 0 holds the five bonuses, one a row, and columns 1 to 3 hold the cheers, filled
  // downwards.
  Canvas c(328, 225);
  EachFrame(c, 82, 45, 4, 5, [&](cairo_t* cr, int col, int row) {
    // The same white as the bubble, so the letters blend smoothly.
    cairo_rectangle(cr, 0, 0, 82, 45);
    SetColour(cr, Rgb{1, 1, 1});
    cairo_fill(cr);
    if (col == 0) {
      TextStyle small = InkText(11, Font::SansBold);
      small.top = small.bottom = Hex(0xe06a10);
      DrawText(cr, small, "BONUS", 41, 10);
      TextStyle big = InkText(18, Font::SansBold);
      big.top = Hex(0xf04060);
      big.bottom = Hex(0xa0207a);
      big.size = FitSize(cr, big, bonuses[row], 78);
      DrawText(cr, big, bonuses[row], 41, 29);
      return;
    }
    // Column 2, row 3 gives 1 * 5 + 3 = 8, "Fantastic!". The last cell gives 14, one past the end
    // of cheers, so it must return before the lookup and stays plain white.
    const int r = (col - 1) * 5 + row;
    if (r >= 14) return;  // (246, 180) is never shown
    std::string text = cheers[r];
    const Rgb hues[5] = {BlockColour(0), BlockColour(1), Hex(0xe08a00), BlockColour(4), palette::kPlum};
    TextStyle st = InkText(19, Font::SansBold);
    // r % 5 equals the row, so cheers in the same row share a hue.
    st.top = Mix(hues[r % 5], Rgb{1, 1, 1}, 0.1);
    st.bottom = Scale(hues[r % 5], 0.7);
    const size_t space = text.find(' ');
    if (space != std::string::npos) {
      const std::string a = text.substr(0, space), b = text.substr(space + 1);
      // Both words take the smaller of their two fitting sizes, so they look like one message.
      st.size = std::min(FitSize(cr, st, a, 78), FitSize(cr, st, b, 78));
      // The two lines are only 19 apart, so short words, which would fit the width at a larger
      // size, are capped to keep the lines from touching.
      st.size = std::min(st.size, 16.0);
      DrawText(cr, st, a, 41, 13);
      DrawText(cr, st, b, 41, 32);
    } else {
      st.size = FitSize(cr, st, text, 78);
      DrawText(cr, st, text, 41, 22.5);
    }
  });
  return c.Keyed();
}

Image MakeThanks() {
  Canvas c(216, 25);
  DrawPill(c.cr(), 0.5, 0.5, 215, 24, 12, palette::kPlum);
  TextStyle st = LabelStyle(14);
  st.size = FitSize(c.cr(), st, "Thank you for playing!", 200);
  DrawText(c.cr(), st, "Thank you for playing!", 108, 12.5);
  return c.Keyed();
}
