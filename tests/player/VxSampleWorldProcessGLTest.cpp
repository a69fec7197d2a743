// The bundled sample game's menu and 2D world, played by the real player as
// play.sh writes it and as the README tells: the menu picks nothing until an
// arrow is pressed and draws the picked button darker; in the world the
// arrows and Space move the hero and never reach the lives shown at the top;
// the head-up display keeps to the window's edges whatever its shape; and a
// clean play logs no error or warning line. The numbers on the screen are
// read glyph by glyph against the digits of the sample's own font.

#include "engine/platform/Image.h"

// Last: they bring Xlib's macros.
#include "VxPlayerProcess.h"
#include "support/TestPaths.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <regex>

namespace {

constexpr std::uint32_t kHeart = 0xdc283c; // a heart of the lives
constexpr std::uint32_t kWhite = 0xffffff; // the letters

class VxSampleWorldProcess : public playertest::VxPlayerProcess {
protected:
    // The pixels of that colour (each channel within 12) in a rectangle of
    // window pixels, left and top included.
    static int count(const Picture& picture, std::uint32_t colour, int left, int top, int right, int bottom)
    {
        int found = 0;
        for (int y = std::max(top, 0); y < std::min(bottom, picture.height); ++y) {
            for (int x = std::max(left, 0); x < std::min(right, picture.width); ++x) {
                const std::uint32_t pixel = picture.at(x, y);
                found += std::abs(Picture::red(pixel) - Picture::red(colour)) <= 12 &&
                                 std::abs(Picture::green(pixel) - Picture::green(colour)) <= 12 &&
                                 std::abs(Picture::blue(pixel) - Picture::blue(colour)) <= 12
                             ? 1
                             : 0;
            }
        }
        return found;
    }

    // The mean of the three channels over a rectangle of window pixels.
    static double brightness(const Picture& picture, int left, int top, int right, int bottom)
    {
        double sum = 0;
        int pixels = 0;
        for (int y = std::max(top, 0); y < std::min(bottom, picture.height); ++y) {
            for (int x = std::max(left, 0); x < std::min(right, picture.width); ++x) {
                const std::uint32_t pixel = picture.at(x, y);
                sum += (Picture::red(pixel) + Picture::green(pixel) + Picture::blue(pixel)) / 3.0;
                ++pixels;
            }
        }
        return pixels > 0 ? sum / pixels : 0.0;
    }

    // Ends the player as a user's SIGTERM does: exit status 0.
    void stopWithSigterm()
    {
        kill(pid, SIGTERM);
        EXPECT_EQ(waitForExit(std::chrono::milliseconds(5000 * playertest::kSlowdown)), 0) << logText();
    }

    // How many lines of the log from line `from` on start with that text.
    int linesOf(const std::string& text, int from = 0) const
    {
        const std::vector<std::string> lines = logLines();
        return static_cast<int>(std::count_if(lines.begin() + std::min<std::size_t>(from, lines.size()), lines.end(),
                                              [&](const std::string& line) { return line.rfind(text, 0) == 0; }));
    }

    // Waits at most 20 s for the log to hold lines starting with that text
    // `times` times.
    bool waitForLines(const std::string& text, int times)
    {
        const auto deadline = playertest::Clock::now() + std::chrono::seconds(20 * playertest::kSlowdown);
        while (linesOf(text) < times && playertest::Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return linesOf(text) >= times;
    }

    // The digits of the sample's font: which of a glyph's 5 × 7 cells are
    // white, read from the font's page picture at the places its
    // description gives (a cell is 4 pixels, after a 1-pixel edge).
    using Cells = std::array<bool, 35>;
    static std::map<char, Cells> fontDigits()
    {
        std::map<char, Cells> digits;
        const std::string page = testsupport::readFile(testsupport::sourceDir() + "/games/sample/font.png");
        auto* image = new engine::Image();
        const bool decoded = image->initWithImageData(reinterpret_cast<const unsigned char*>(page.data()), page.size());
        EXPECT_TRUE(decoded) << "cannot read the font's page";
        const std::regex entry(R"(char id=(\d+) x=(\d+) y=(\d+))");
        std::istringstream lines(testsupport::readFile(testsupport::sourceDir() + "/games/sample/font.fnt"));
        for (std::string line; decoded && std::getline(lines, line);) {
            std::smatch match;
            const int code = std::regex_search(line, match, entry) ? std::stoi(match[1]) : 0;
            if (code < '0' || code > '9') {
                continue;
            }
            Cells cells{};
            for (int cell = 0; cell < 35; ++cell) {
                const int x = std::stoi(match[2]) + 3 + 4 * (cell % 5), y = std::stoi(match[3]) + 3 + 4 * (cell / 5);
                const unsigned char* pixel = image->getData() + 4 * (y * image->getWidth() + x);
                cells[static_cast<std::size_t>(cell)] = pixel[0] > 200 && pixel[1] > 200 && pixel[2] > 200;
            }
            digits[static_cast<char>(code)] = cells;
        }
        image->release();
        return digits;
    }

    // The number that the label centred at that point of the 1136 × 640
    // design shows in the 960 × 540 window: from left to right, each glyph
    // found by its first white column and taken as the font's digit whose
    // cells it matches best ('?' when none matches at 33 cells or more).
    static std::string numberAt(const Picture& picture, int designX, int designY)
    {
        static const std::map<char, Cells> digits = fontDigits();
        const double scale = 960.0 / 1136.0;
        const int left = static_cast<int>((designX - 75) * scale), right = static_cast<int>((designX + 75) * scale);
        const int top = static_cast<int>(540 - (designY + 18) * scale);
        const int bottom = static_cast<int>(540 - (designY - 18) * scale);
        const auto white = [&](int x, int y) { return count(picture, kWhite, x, y, x + 1, y + 1) == 1; };
        int first = bottom, last = top - 1;
        std::vector<bool> column(static_cast<std::size_t>(right - left), false);
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                if (white(x, y)) {
                    first = std::min(first, y);
                    last = std::max(last, y);
                    column[static_cast<std::size_t>(x - left)] = true;
                }
            }
        }
        const double cell = (last - first + 1) / 7.0;
        std::string number;
        for (int x = left; x < right; ++x) {
            if (!column[static_cast<std::size_t>(x - left)]) {
                continue;
            }
            const int start = x;
            // The glyph's first white column is the first column of its
            // leftmost white cells.
            int best = -1;
            char read = '?';
            double bestLeft = start;
            for (const auto& [digit, cells] : digits) {
                int firstColumn = 4;
                for (int c = 0; c < 35; ++c) {
                    firstColumn = cells[static_cast<std::size_t>(c)] ? std::min(firstColumn, c % 5) : firstColumn;
                }
                const double glyphLeft = start - firstColumn * cell;
                int matches = 0;
                for (int c = 0; c < 35; ++c) {
                    const int px = static_cast<int>(glyphLeft + (c % 5 + 0.5) * cell);
                    const int py = static_cast<int>(first + (c / 5 + 0.5) * cell);
                    matches += white(px, py) == cells[static_cast<std::size_t>(c)] ? 1 : 0;
                }
                if (matches > best) {
                    best = matches;
                    read = matches >= 33 ? digit : '?';
                    bestLeft = glyphLeft;
                }
            }
            number += read;
            // On past the glyph's five cells: a glyph drawn smaller may show
            // a column without white inside it.
            x = std::max(x, static_cast<int>(bestLeft + 5 * cell));
        }
        return number;
    }

    // Starts the sample and opens its world from the menu: Left picks Play,
    // Space presses it. The window, 0 when the world did not open.
    Window openWorld()
    {
        const Window window = startSampleAtItsMenu(sampleGame());
        if (window == 0) {
            return 0;
        }
        typeKey(window, XK_Left);
        typeKey(window, XK_space);
        if (!waitForLogLine("character created")) {
            return 0;
        }
        // The hero lands.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500 * playertest::kSlowdown));
        return window;
    }

    // The red of the hearts in the window's top right corner.
    int hearts(Window window)
    {
        const Picture picture = grab(window);
        return count(picture, kHeart, picture.width * 3 / 4, 0, picture.width, picture.height / 6);
    }

    // Holds the right arrow until the hero has fallen through the gap once
    // more and the head-up display is built again for the next life.
    bool fall(Window window, int falls)
    {
        sendKey(window, XK_Right, KeyPress);
        const bool fell = waitForLines("deathAnimationDidEnd", falls);
        sendKey(window, XK_Right, KeyRelease);
        const bool rebuilt = fell && waitForLines("[VxServices] Screen On Enter: HUD", falls + 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(500 * playertest::kSlowdown));
        return rebuilt;
    }
};

} // namespace

TEST_F(VxSampleWorldProcess, TheMenuPicksNothingUntilAnArrowAndDrawsThePickedButtonDarker)
{
    const Window window = startSampleAtItsMenu(sampleGame());
    ASSERT_NE(window, 0u);
    // Play at (468, 200) and Garden at (668, 200) of the 1136 × 640 design,
    // 128 wide, shown in the 960 × 540 window.
    const auto button = [](const Picture& picture, int designX) {
        const int x = designX * 960 / 1136, y = 540 - 200 * 960 / 1136;
        return brightness(picture, x - 40, y - 40, x + 40, y + 40);
    };
    const Picture unpicked = grab(window);
    typeKey(window, XK_Right);
    std::this_thread::sleep_for(std::chrono::milliseconds(300 * playertest::kSlowdown));
    const Picture garden = grab(window);
    typeKey(window, XK_Left);
    std::this_thread::sleep_for(std::chrono::milliseconds(300 * playertest::kSlowdown));
    const Picture play = grab(window);
    stopWithSigterm();

    EXPECT_LT(button(garden, 668), button(unpicked, 668) * 0.75) << "Right picks Garden, drawn darker";
    EXPECT_NEAR(button(garden, 468), button(unpicked, 468), 2.0) << "Play stays as it was";
    EXPECT_LT(button(play, 468), button(unpicked, 468) * 0.75) << "Left picks Play, drawn darker";
    EXPECT_NEAR(button(play, 668), button(unpicked, 668), 2.0) << "Garden is as it was before";
}

TEST_F(VxSampleWorldProcess, JumpsAndArrowsNeverTakeAHeartAFallDoesAndNothingLogsAnErrorOrWarning)
{
    const Window window = openWorld();
    ASSERT_NE(window, 0u);
    const int threeHearts = hearts(window);
    ASSERT_GT(threeHearts, 300) << "no hearts at the top right";

    // The arrows once pointed the interface's key picking at a heart and
    // Space pressed it away.
    for (KeySym key : {XK_Left, XK_Right, XK_space, XK_Up, XK_space, XK_Down, XK_space, XK_space}) {
        typeKey(window, key);
        std::this_thread::sleep_for(std::chrono::milliseconds(400 * playertest::kSlowdown));
    }
    EXPECT_NEAR(hearts(window), threeHearts, threeHearts * 0.05) << "a key took a heart";
    EXPECT_EQ(linesOf("button activated", find(logLines(), "character created")), 0) << logText();

    ASSERT_TRUE(fall(window, 1)) << logText();
    EXPECT_NEAR(hearts(window), threeHearts * 2 / 3.0, threeHearts * 0.1) << "a fall costs one heart";

    stopWithSigterm();
    // Errors are logged as "E: …", warnings as "W: …": a clean play has none.
    for (const std::string& line : logLines()) {
        EXPECT_NE(line.rfind("E:", 0), 0u) << line;
        EXPECT_NE(line.rfind("W:", 0), 0u) << line;
    }
}

TEST_F(VxSampleWorldProcess, TheHeadUpDisplayKeepsToTheWindowsEdgesWhateverItsShape)
{
    const Window window = openWorld();
    ASSERT_NE(window, 0u);
    // At the design's own shape (960 × 540): the captions at the top left,
    // the hearts at the top right.
    const Picture designShape = grab(window);
    ASSERT_EQ(designShape.width, 960);
    const auto captions = [](const Picture& picture) {
        return count(picture, kWhite, 0, 0, picture.width / 2, picture.height / 6);
    };
    const auto heartsOf = [](const Picture& picture) {
        return count(picture, kHeart, picture.width / 2, 0, picture.width, picture.height / 6);
    };
    const int designCaptions = captions(designShape);
    const int designHearts = heartsOf(designShape);
    ASSERT_GT(designCaptions, 300);
    ASSERT_GT(designHearts, 300);

    for (const auto& [width, height] : {std::pair<int, int>{640, 512}, std::pair<int, int>{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        // At the screen's corner: the server gives no picture of a window
        // that reaches past the screen.
        XMoveResizeWindow(display, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height));
        XFlush(display);
        std::this_thread::sleep_for(std::chrono::milliseconds(1000 * playertest::kSlowdown));
        const Picture picture = grab(window);
        ASSERT_EQ(picture.width, width);
        // The pictures scale with the window's height; nothing is cut off.
        const double area = (height / 540.0) * (height / 540.0);
        EXPECT_NEAR(captions(picture), designCaptions * area, designCaptions * area * 0.25);
        EXPECT_NEAR(heartsOf(picture), designHearts * area, designHearts * area * 0.25);
        // Each keeps its margin to its edge.
        int leftmost = picture.width, rightmost = -1;
        for (int y = 0; y < picture.height / 6; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                if (picture.at(x, y) == kWhite) {
                    leftmost = std::min(leftmost, x);
                }
                if (Picture::red(picture.at(x, y)) > 200 && Picture::green(picture.at(x, y)) < 80) {
                    rightmost = std::max(rightmost, x);
                }
            }
        }
        EXPECT_NEAR(leftmost, (130 - 72) * height / 640.0, 12.0 * height / 640.0);
        EXPECT_NEAR(picture.width - rightmost, (1136 - 1061) * height / 640.0, 12.0 * height / 640.0);
    }
    stopWithSigterm();
}

TEST_F(VxSampleWorldProcess, ACoinShowsTwentyPointsAndTwoCoinsAFallTakesThemAndGameOverShowsTheLastLifeAndTheBest)
{
    const Window window = openWorld();
    ASSERT_NE(window, 0u);
    // The head-up display's points at (130, 572), its coins at (330, 572).
    const Picture start = grab(window);
    EXPECT_EQ(numberAt(start, 130, 572), "0");
    EXPECT_EQ(numberAt(start, 330, 572), "0");

    // Walking right takes the first coin: its reward, 1 coin and 10 points,
    // counts twice in a 2D world.
    sendKey(window, XK_Right, KeyPress);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    sendKey(window, XK_Right, KeyRelease);
    std::this_thread::sleep_for(std::chrono::milliseconds(700 * playertest::kSlowdown));
    const Picture coin = grab(window);
    EXPECT_EQ(numberAt(coin, 130, 572), "20");
    EXPECT_EQ(numberAt(coin, 330, 572), "2");

    // Each life takes the first coin on its way into the gap. A fall takes
    // the points and coins of that life: the next one starts at 0 and 0.
    ASSERT_TRUE(fall(window, 1)) << logText();
    const Picture fallen = grab(window);
    EXPECT_EQ(numberAt(fallen, 130, 572), "0");
    EXPECT_EQ(numberAt(fallen, 330, 572), "0");

    // The third fall ends the game: no fourth life is built, and Game Over
    // opens within half a second of the fall.
    ASSERT_TRUE(fall(window, 2)) << logText();
    sendKey(window, XK_Right, KeyPress);
    const auto deadline = playertest::Clock::now() + std::chrono::seconds(20 * playertest::kSlowdown);
    while (linesOf("deathAnimationDidEnd") < 3 && playertest::Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const auto fell = playertest::Clock::now();
    while (linesOf("[VxServices] Screen On Enter: Game Over") < 1 && playertest::Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const auto over = playertest::Clock::now();
    sendKey(window, XK_Right, KeyRelease);
    ASSERT_EQ(linesOf("[VxServices] Screen On Enter: Game Over"), 1) << logText();
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(over - fell).count(), 500 * playertest::kSlowdown);
    EXPECT_EQ(linesOf("[VxServices] Screen On Enter: HUD"), 3) << logText();

    // The last life's points, the best points of a life and every coin
    // taken: 20, 20 and 6 on a first play.
    std::this_thread::sleep_for(std::chrono::milliseconds(700 * playertest::kSlowdown));
    const Picture gameOver = grab(window);
    EXPECT_EQ(numberAt(gameOver, 368, 260), "20");
    EXPECT_EQ(numberAt(gameOver, 568, 260), "20");
    EXPECT_EQ(numberAt(gameOver, 768, 260), "6");
    stopWithSigterm();
}

TEST_F(VxSampleWorldProcess, TheHeartsRightEdgesAreClean)
{
    const Window window = openWorld();
    ASSERT_NE(window, 0u);
    const Picture picture = grab(window);
    stopWithSigterm();
    // Hearts 32 wide centred at x 955, 1000 and 1045, y 570 of the design.
    // Along the right edge of each heart's picture, every pixel is a mix of
    // the background (as a few pixels further right) and the heart's red:
    // nothing from a picture beside it in the atlas.
    const double scale = 960.0 / 1136.0;
    const int heart[3] = {Picture::red(kHeart), Picture::green(kHeart), Picture::blue(kHeart)};
    for (int designX : {955, 1000, 1045}) {
        SCOPED_TRACE(designX);
        const int edge = static_cast<int>((designX + 16) * scale);
        const int top = static_cast<int>(540 - (570 + 16) * scale), bottom = static_cast<int>(540 - (570 - 16) * scale);
        int foreign = 0;
        for (int y = top; y <= bottom; ++y) {
            const std::uint32_t back = picture.at(edge + 5, y);
            const int background[3] = {Picture::red(back), Picture::green(back), Picture::blue(back)};
            for (int x = edge - 2; x <= edge + 1; ++x) {
                const std::uint32_t pixel = picture.at(x, y);
                const int seen[3] = {Picture::red(pixel), Picture::green(pixel), Picture::blue(pixel)};
                // The share of red that fits best, and how far the pixel is
                // from that mix.
                double along = 0, length = 0;
                for (int c = 0; c < 3; ++c) {
                    along += (seen[c] - background[c]) * static_cast<double>(heart[c] - background[c]);
                    length += (heart[c] - background[c]) * static_cast<double>(heart[c] - background[c]);
                }
                const double share = length > 0 ? std::clamp(along / length, 0.0, 1.0) : 0.0;
                double off = 0;
                for (int c = 0; c < 3; ++c) {
                    off = std::max(off, std::abs(seen[c] - (background[c] + share * (heart[c] - background[c]))));
                }
                foreign += off > 12 ? 1 : 0;
            }
        }
        EXPECT_EQ(foreign, 0);
    }
}
