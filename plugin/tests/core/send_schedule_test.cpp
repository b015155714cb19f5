/*
 * Tests the timing of a Send across sound kinds, sample rates and host block sizes, some of which
 * change from block to block. Each Send must write exactly the messages that
 * reference.sendMessages() lists, in order, and none before the trigger frame. A message may leave
 * only once everything before it has crossed the cable. The last message must leave within one
 * largest block of the earliest frame the cable allows.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "recall_rig.h"

namespace veltrix::recall {
namespace {

// Nonnegative terms reduced mod 128 keep every byte in 0..127, the range of MIDI data bytes.
std::string pattern(std::size_t size, int seed) {
    std::string s(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        s[i] = static_cast<char>((seed * 13 + static_cast<int>(i) * 5) % 128);
    }
    return s;
}

RecallSound comboWithParts() {
    std::array<HeldProgram, kPartCount> parts;
    for (int i = 0; i < kPartCount; ++i) {
        parts[static_cast<std::size_t>(i)] = {pattern(kProgramDataSize, i), "Part"};
    }
    return comboSound(pattern(kComboDataSize, 9), parts);
}

// Sends the sound once, with blocks of the given sizes in turn, and returns what left when.
std::vector<testing::SentEvent> sendWithBlocks(const RecallSound& sound, std::uint32_t rate,
                                               const std::vector<std::uint32_t>& blocks,
                                               std::uint64_t& triggerFrame) {
    RecallEngine engine(rate);
    engine.hold(sound, "");
    testing::RecordingSink sink;
    std::size_t b = 0;
    auto block = [&] {
        // Block sizes repeat in turn: with {32, 4096, 77, 500} the fifth block is 32 frames again.
        const std::uint32_t frames = blocks[b++ % blocks.size()];
        sink.blockStart = engine.frame();
        engine.process(frames, false, nullptr, 0, sink);
    };
    for (int i = 0; i < 3; ++i) {
        block();
    }
    engine.setControl(Control::Send, 1.0F);
    // The trigger is the first frame of the only block in which Send is on.
    triggerFrame = engine.frame();
    block();
    engine.setControl(Control::Send, 0.0F);
    // Blocks keep coming until the engine reports it has nothing left to do; there is no upper
    // bound.
    while (engine.busy()) {
        block();
    }
    return sink.events;
}

TEST(RecallSendSchedule, NeverFasterThanTheCableAndEndsWithinABlockOfTheFloor) {
    const std::vector<std::pair<const char*, RecallSound>> sounds = {
        {"mono Program", programSound(InstrumentModel::Veltrix, pattern(192, 1), "Bass")},
        {"Poly Program", programSound(InstrumentModel::PolyVeltrix, pattern(192, 2), "Keys")},
        {"Combo", comboWithParts()},
    };
    const std::vector<std::vector<std::uint32_t>> blockPatterns = {
        {32}, {64}, {128}, {256}, {512}, {1000}, {1024}, {4096}, {32, 4096, 77, 500}};
    for (const auto& [what, sound] : sounds) {
        RecallEngine reference;
        reference.hold(sound, "");
        const std::vector<Bytes> expected = reference.sendMessages();
        for (const std::uint32_t rate : {44100U, 48000U, 96000U}) {
            for (const auto& blocks : blockPatterns) {
                SCOPED_TRACE(std::string(what) + " at " + std::to_string(rate) + " Hz, blocks of " +
                             std::to_string(blocks.front()) +
                             (blocks.size() > 1 ? " and more" : ""));
                std::uint64_t trigger = 0;
                const auto sent = sendWithBlocks(sound, rate, blocks, trigger);
                ASSERT_EQ(sent.size(), expected.size());
                std::uint64_t floor = trigger; // the earliest each message can leave
                std::uint64_t bytesBefore = 0;
                for (std::size_t i = 0; i < sent.size(); ++i) {
                    ASSERT_EQ(sent[i].bytes, expected[i]) << "message " << i;
                    ASSERT_GE(sent[i].frame, trigger);
                    // Whole cable time (10 bits a byte at 31,250 baud) since the first left.
                    ASSERT_GE((sent[i].frame - sent[0].frame) * kMidiBaud,
                              bytesBefore * kBitsPerMidiByte * rate)
                        << "message " << i << " leaves before the ones before it have crossed";
                    if (i > 0) {
                        ASSERT_GE((sent[i].frame - sent[i - 1].frame) * kMidiBaud,
                                  sent[i - 1].bytes.size() * kBitsPerMidiByte * rate)
                            << "message " << i << " leaves before message " << i - 1
                            << " has crossed";
                        // The floor adds the previous message's cable time to the previous floor,
                        // not to its actual send frame, rounding up to a whole frame. For example,
                        // 1000 plus 153.6 gives 1154.
                        const std::uint64_t scaled =
                            floor * kMidiBaud + sent[i - 1].bytes.size() * kBitsPerMidiByte * rate;
                        floor = (scaled + kMidiBaud - 1) / kMidiBaud;
                    }
                    bytesBefore += sent[i].bytes.size();
                }
                const std::uint32_t largest = *std::max_element(blocks.begin(), blocks.end());
                // The last message may trail the floor by at most one largest block.
                EXPECT_LE(sent.back().frame, floor + largest);
            }
        }
    }
}

} // namespace
} // namespace veltrix::recall
