#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A sound as the game holds it: a name, its length, and its encoded samples (an Ogg Vorbis or
// WAV file's bytes), which the output backend decodes. The length is read from the file's
// headers, so headless runs know when a clip ends without decoding it.
class AudioClip {
public:
    // Reads an Ogg Vorbis or WAV file's bytes; throws std::runtime_error naming what is wrong.
    static std::shared_ptr<const AudioClip> FromFile(std::string name, std::vector<std::uint8_t> bytes);
    // A clip of 16-bit mono samples (-1..1) at `rate` Hz, encoded as WAV: for tests and tones.
    static std::shared_ptr<const AudioClip> FromSamples(std::string name, const std::vector<float>& samples,
                                                        int rate = 22050);

    const std::string& name() const { return name_; }
    double length() const { return length_; }  // seconds
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    // Unique for the process: backends cache their decoded copies by it.
    std::uint64_t id() const { return id_; }

    AudioClip(std::string name, double length, std::vector<std::uint8_t> bytes);

private:
    std::string name_;
    double length_;
    std::vector<std::uint8_t> bytes_;
    std::uint64_t id_;
};

using AudioClipRef = std::shared_ptr<const AudioClip>;
