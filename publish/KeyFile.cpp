// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "publish/KeyFile.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string_view>

namespace velmora::publish {
namespace {

// Far more than any private key takes.
constexpr std::size_t kLongestKey = std::size_t{64} * 1024;
constexpr std::string_view kBegin = "-----BEGIN OPENSSH PRIVATE KEY-----";
constexpr std::string_view kEnd = "-----END";
// "openssh-key-v1\0", then the cipher's name with its 32-bit length
constexpr std::string_view kMagic{"openssh-key-v1\0", 15};

std::string head(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string text(kLongestKey, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

int base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// The bytes of base64 broken into lines: every character outside the
// alphabet, the padding too, is passed over.
std::string unbase64(std::string_view text) {
    std::string bytes;
    std::uint32_t bits = 0;
    int count = 0;
    for (const char c : text) {
        const int digit = base64Digit(c);
        if (digit < 0) continue;
        bits = (bits << 6U) | static_cast<std::uint32_t>(digit);
        count += 6;
        if (count >= 8) {
            count -= 8;
            bytes += static_cast<char>((bits >> static_cast<unsigned>(count)) & 0xFFU);
        }
    }
    return bytes;
}

// The cipher an OpenSSH key names ("none" for none); nothing for a key in
// another form.
std::optional<std::string> opensshCipher(std::string_view text) {
    const std::size_t from = text.find(kBegin);
    if (from == std::string_view::npos) return std::nullopt;
    const std::string_view body = text.substr(from + kBegin.size());
    const std::string key = unbase64(body.substr(0, body.find(kEnd)));
    if (!key.starts_with(kMagic) || key.size() < kMagic.size() + 4) return std::nullopt;
    std::size_t length = 0;
    for (std::size_t i = kMagic.size(); i < kMagic.size() + 4; ++i)
        length = (length << 8U) | static_cast<unsigned char>(key[i]);
    return key.substr(kMagic.size() + 4, length);
}

}  // namespace

bool keyNeedsPassphrase(const std::string& path) {
    const std::string text = head(path);
    if (text.find("ENCRYPTED") != std::string::npos) return true;
    const std::optional<std::string> cipher = opensshCipher(text);
    return cipher && *cipher != "none";
}

}  // namespace velmora::publish
