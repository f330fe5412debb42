#include "gen2/torn_text.h"

#include "core/shared_state.h"
#include "gen2/torn_progress.h"
#include "link/config_read.h"
#include "link/frames.h"
#include "link/memory_image.h"

#include <array>

namespace calvex {

namespace {

constexpr int kTextAt = 384;
constexpr int kTextLen = 128;
// Cumulative fraction after each of the eight blocks, about k/8.
constexpr std::array<float, 8> kTextProgress = {0.13f, 0.25f, 0.38f, 0.5f, 0.63f, 0.75f, 0.88f, 1.0f};

} // namespace

void Torn_WriteText()
{
    using namespace tornui;
    // bytes() must provide at least 128 characters; each is stored as one raw byte.
    const auto& text = CurConf.TransText.bytes();
    for (int i = 0; i < kTextLen; ++i)
        WriteImage[static_cast<std::size_t>(kTextAt + i)] = static_cast<std::uint8_t>(text[static_cast<std::size_t>(i)]);
    Progress(0);
    for (int k = 0; k < 8; ++k) {
        if (!Write_BlockB(kTextAt + 16 * k, 16)) {
            Close();
            return;
        }
        // The window is closed here only on a failure and stays open after the last block.
        Progress(kTextProgress[static_cast<std::size_t>(k)]);
    }
}

void Torn_ReadText()
{
    using namespace tornui;
    const bool shown = ShowProgress == -1;
    Wait_ms(100);
    Send_FixedFrame(":G00000000000000!");
    platform::DoEvents();
    Send_FixedFrame(":I00000000000000!");
    platform::DoEvents();
    if (shown)
        Progress(0);
    bool failed = false;
    for (int k = 0; k < 8 && !failed; ++k) {
        failed = !Read_BlockD(kTextAt + 16 * k, 16);
        if (failed && shown)
            Close();
        else if (shown)
            Progress(kTextProgress[static_cast<std::size_t>(k)]);
    }
    // Sent after a failure too, so the closing frame goes out either way.
    Send_FixedFrame(":H00000000000000!");
    if (failed) {
        CommError = -1; // the failure stands through the closing frame
        return;
    }
    // A read that reports failure changes nothing: the text is taken only when the closing frame
    // went through as well.
    if (CommError != 0)
        return;
    std::array<char, kTextLen> text{};
    for (int i = 0; i < kTextLen; ++i)
        text[static_cast<std::size_t>(i)] = static_cast<char>(ReadImageAt(kTextAt + i));
    // setRaw receives all 128 bytes, taken from ReadImage 384..511.
    CurConf.TransText.setRaw(text.data());
}

} // namespace calvex
