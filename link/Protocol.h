// The KAVOS device protocol: the command words the client writes and the
// fixed codes of the device's responses.
//
// Every response is an 8-byte header, a 4-character payload length and a
// 4-character code, followed by the payload. Both fields are read with
// IntegerFromText and kept by their low 16 bits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kavos {

// Where the device listens unless its owner sets another address: the address and port that
// every program falls back to when nothing names one.
inline constexpr std::string_view kDefaultDeviceAddress = "192.168.8.222";
inline constexpr uint16_t kDefaultDevicePort = 8080;

inline constexpr std::size_t kHeaderSize = 8;
inline constexpr std::size_t kHeaderFieldSize = 4;

// Room for the payload of one data response.
inline constexpr std::size_t kReceiveBufferSize = 1032;

inline constexpr uint16_t kCodeContinue = 9997;  // an entry follows, or go ahead
inline constexpr uint16_t kCodeEnd = 9998;       // end of the list or of the file
inline constexpr uint16_t kCodeError = 9999;     // refused or failed; the text says why

inline constexpr std::string_view kListFirst = "NS_ALL";
inline constexpr std::string_view kListNext = "NS_NEXT";
inline constexpr std::string_view kDownloadAnnounce = "SS_NS";
inline constexpr std::string_view kPacketTaken = "SS1";
inline constexpr std::string_view kPacketFailed = "SS0";
inline constexpr std::string_view kDeleteAnnounce = "DL_NS";
inline constexpr std::string_view kTest = "TEST";

// The header as it goes on the wire, for the emulator and test devices:
// both fields as four decimal digits.
std::string_view FormatHeader(uint16_t length, uint16_t code, char (&out)[kHeaderSize]);

// The fields of the 8-byte `header` as the client reads them: IntegerFromText, the low 16 bits.
// Each throws ConversionError when its field is not a number it reads.
uint16_t LengthField(std::string_view header);
uint16_t CodeField(std::string_view header);

}  // namespace kavos
