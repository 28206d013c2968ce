/*
 * Reads a RIFF WAVE file's chunks to find a Microsoft ADPCM recording and checks that every field
 * the decoder relies on is consistent, then decodes one block at a time into interleaved 16-bit
 * samples. AdpcmLayout must accept a file before DecodeAdpcmBlock is used on it, since the decoder
 * indexes the coefficients and block bytes without checking them again.
 */
#include "adpcm_p.h"

#include <algorithm>
#include <cstring>

namespace {

// Little-endian reads; the caller must have checked that the bytes exist.
std::uint16_t le16(const std::byte* p) {
    return std::uint16_t(std::to_integer<unsigned>(p[0]) | std::to_integer<unsigned>(p[1]) << 8);
}
std::uint32_t le32(const std::byte* p) {
    return std::uint32_t(le16(p)) | std::uint32_t(le16(p + 2)) << 16;
}

constexpr std::uint16_t WAVE_FORMAT_ADPCM = 2;
// The predictor pairs every such recording starts with.
constexpr std::int16_t STANDARD_COEFFICIENTS[14] = {256, 0,   512, -256, 0,    0,   192,
                                                    64,  240, 0,   460,  -208, 392, -232};

} // namespace

std::optional<TAdpcmLayout> AdpcmLayout(std::span<const std::byte> wav) {
    if (wav.size() < 12 || std::memcmp(wav.data(), "RIFF", 4) != 0 ||
        std::memcmp(wav.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    std::span<const std::byte> fmt, fact, data;
    for (std::size_t at = 12; at + 8 <= wav.size();) {
        const std::uint32_t size = le32(wav.data() + at + 4);
        // Written as a subtraction, because at + 8 is known to fit, so a huge declared size cannot
        // overflow the comparison.
        if (size > wav.size() - at - 8)
            return std::nullopt;
        const std::span<const std::byte> body = wav.subspan(at + 8, size);
        // Only the first chunk of each kind counts; later duplicates are skipped.
        if (std::memcmp(wav.data() + at, "fmt ", 4) == 0 && fmt.empty())
            fmt = body;
        else if (std::memcmp(wav.data() + at, "fact", 4) == 0 && fact.empty())
            fact = body;
        else if (std::memcmp(wav.data() + at, "data", 4) == 0 && data.empty())
            data = body;
        // Chunk bodies are padded to an even length: a 5-byte body advances by 8 + 5 + 1 = 14.
        at += 8 + std::size_t(size) + (size & 1);
    }
    if (fmt.size() < 22 || data.empty() || le16(fmt.data()) != WAVE_FORMAT_ADPCM)
        return std::nullopt;
    TAdpcmLayout layout;
    layout.Data = data;
    layout.Channels = le16(fmt.data() + 2);
    layout.Rate = int(le32(fmt.data() + 4));
    layout.BlockAlign = le16(fmt.data() + 12);
    layout.SamplesPerBlock = le16(fmt.data() + 18);
    const std::size_t pairs = le16(fmt.data() + 20);
    // Seven header bytes per channel: predictor 1, step 2, two samples 2 each.
    const int header = 7 * layout.Channels;
    // A block: per channel a predictor, a step and two samples; then a
    // nibble per sample, the channels taking turns.
    if (layout.Channels < 1 || layout.Channels > 2 || layout.Rate <= 0 ||
        le16(fmt.data() + 14) != 4 || pairs < 7 || fmt.size() < 22 + 4 * pairs ||
        le16(fmt.data() + 16) < 4 + 4 * pairs || layout.BlockAlign <= header ||
        layout.SamplesPerBlock != 2 + (layout.BlockAlign - header) * 2 / layout.Channels ||
        data.size() % std::size_t(layout.BlockAlign) != 0)
        return std::nullopt;
    for (std::size_t i = 0; i < 2 * pairs; ++i)
        layout.Coefficients.push_back(std::int16_t(le16(fmt.data() + 22 + 2 * i)));
    // pairs >= 7 ensures at least 14 coefficients are there to compare.
    if (!std::equal(std::begin(STANDARD_COEFFICIENTS), std::end(STANDARD_COEFFICIENTS),
                    layout.Coefficients.begin()))
        return std::nullopt;
    // For example, 1024 data bytes at BlockAlign 256 give 4 blocks of 500, which is 2000 frames.
    layout.Frames =
        data.size() / std::size_t(layout.BlockAlign) * std::size_t(layout.SamplesPerBlock);
    if (fact.size() >= 4)
        layout.Frames = std::min<std::size_t>(layout.Frames, le32(fact.data()));
    // Each block's predictor bytes are checked here so that DecodeAdpcmBlock can index
    // Coefficients without checking.
    for (std::size_t block = 0; block < data.size(); block += std::size_t(layout.BlockAlign))
        for (int c = 0; c < layout.Channels; ++c)
            if (std::to_integer<std::size_t>(data[block + std::size_t(c)]) >= pairs)
                return std::nullopt;
    return layout;
}

void DecodeAdpcmBlock(const TAdpcmLayout& Layout, std::size_t Index,
                      std::vector<std::int16_t>& Samples) {
    static constexpr int adaptation[16] = {230, 230, 230, 230, 307, 409, 512, 614,
                                           768, 614, 512, 409, 307, 230, 230, 230};
    const int channels = Layout.Channels;
    const std::byte* block = Layout.Data.data() + Index * std::size_t(Layout.BlockAlign);
    Samples.assign(std::size_t(Layout.SamplesPerBlock * channels), 0);
    int coefficient1[2] = {}, coefficient2[2] = {}, step[2] = {};
    for (int c = 0; c < channels; ++c) {
        const std::size_t predictor = std::to_integer<std::size_t>(block[c]);
        coefficient1[c] = Layout.Coefficients[2 * predictor];
        coefficient2[c] = Layout.Coefficients[2 * predictor + 1];
        step[c] = le16(block + channels + 2 * c);
        // The header's later sample comes first in it.
        Samples[std::size_t(channels + c)] = std::int16_t(le16(block + 3 * channels + 2 * c));
        Samples[std::size_t(c)] = std::int16_t(le16(block + 5 * channels + 2 * c));
    }
    const std::byte* nibbles = block + 7 * channels;
    std::size_t out = std::size_t(2 * channels);
    // Nibbles follow the header, high nibble first, and the channels alternate nibble by nibble.
    for (; out < Samples.size(); ++out) {
        const std::size_t n = out - std::size_t(2 * channels);
        const int c = int(n % std::size_t(channels));
        const unsigned byte = std::to_integer<unsigned>(nibbles[n / 2]);
        const int nibble = int(n % 2 == 0 ? byte >> 4 : byte & 0x0F);
        const int earlier1 = Samples[out - std::size_t(channels)];
        const int earlier2 = Samples[out - std::size_t(2 * channels)];
        // Each sample is predicted from the two before it in its channel, plus the step times the
        // signed nibble: 12 gives -4.
        int sample = (earlier1 * coefficient1[c] + earlier2 * coefficient2[c]) / 256 +
                     step[c] * (nibble >= 8 ? nibble - 16 : nibble);
        sample = std::clamp(sample, -32768, 32767);
        // The new step is taken from the step just used, so it applies from the next sample of
        // this channel.
        step[c] = std::clamp(step[c] * adaptation[nibble] / 256, 16, 65535);
        Samples[out] = std::int16_t(sample);
    }
}
