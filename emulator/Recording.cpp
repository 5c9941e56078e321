/*
 * Parses the text of a wire trace into the connections and steps that a replay plays back.
 * ReadRecording feeds numbered lines to a Reader, which splits each into tokens, lets the event
 * word choose the kind of step, and appends the step to the latest connection that opened. The
 * helpers throw without knowing where they are; ReadRecording adds the line number to whatever
 * they report. The tokens are views into the current line, so bytes that must last are copied into
 * the steps before the next line is read.
 */
#include "emulator/Recording.h"

#include <charconv>
#include <fstream>
#include <optional>
#include <string_view>

#include "link/TcpClient.h"
#include "link/TraceText.h"

namespace kavos::emulator {
namespace {

// A line's words and quoted texts, in order; a quoted text keeps its quotes.
std::vector<std::string_view> Tokens(std::string_view line) {
  // A backslash skips the character after it, so an escaped quote does not end the text: "a\"b" is
  // one token of six characters, quotes included. A backslash at the very end steps past the line
  // and is reported as an unclosed quote.
  std::vector<std::string_view> tokens;
  std::size_t at = 0;
  while (true) {
    at = line.find_first_not_of(' ', at);
    if (at == std::string_view::npos) return tokens;
    std::size_t end = at + 1;
    if (line[at] == '"') {
      while (end < line.size() && line[end] != '"') end += line[end] == '\\' ? 2 : 1;
      if (end >= line.size()) throw RecordingError("a quote that is not closed");
      ++end;
    } else {
      // For the last word find returns npos, which min turns into the end of the line.
      end = std::min(line.find(' ', at), line.size());
    }
    tokens.push_back(line.substr(at, end - at));
    at = end;
  }
}

std::string_view TokenAt(const std::vector<std::string_view>& tokens, std::size_t index) {
  if (index >= tokens.size()) throw RecordingError("the line ends early");
  return tokens[index];
}

// Looking at the first character is enough, because Tokens lets a quoted token through only with
// its closing quote. The length test keeps the subtraction in Unquoted from going below zero.
bool IsQuoted(std::string_view token) { return token.size() >= 2 && token.front() == '"'; }

std::string Unquoted(std::string_view token) {
  if (!IsQuoted(token)) throw RecordingError("a quoted text expected, not " + std::string(token));
  return TraceBytes(token.substr(1, token.size() - 2));
}

std::size_t Count(std::string_view text) {
  std::size_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    throw RecordingError("a count expected, not " + std::string(text));
  }
  return value;
}

// The bytes of a response line: its header, its payload if any, and as many zero bytes as
// the line says it left out.
std::string ResponseBytes(const std::vector<std::string_view>& tokens, int& shortened) {
  // Tokens 0 and 1 are the time and the event, so the header is token 2. With a 4-byte header, a
  // line ending in "ab" +3 gives 4 + 2 + 3 = 9 bytes, the last three zero, and raises the count of
  // shortened responses by one. Other tokens after the header are passed over.
  std::string bytes = Unquoted(TokenAt(tokens, 2));
  bool payloadSeen = false;
  for (std::size_t i = 3; i < tokens.size(); ++i) {
    if (IsQuoted(tokens[i]) && !payloadSeen) {
      bytes += Unquoted(tokens[i]);
      payloadSeen = true;
    } else if (tokens[i].starts_with('+')) {
      bytes.append(Count(tokens[i].substr(1)), '\0');
      ++shortened;
    }
  }
  return bytes;
}

// What a failure line says the device did: a read that timed out met silence; any other
// failed read or write met a connection that had ended.
RecordedStep::Kind FailureKind(std::string_view line) {
  // The wording has to match what the client writes to its trace; if it drifts, a timeout is
  // replayed as a closed connection.
  const std::string timedOut = std::string("read failed: ") + kReadTimedOut;
  return line.ends_with(timedOut) ? RecordedStep::Kind::kSilence : RecordedStep::Kind::kDeviceClose;
}

// Holds a connection back in opening_ between "connect" and "connected", so an attempt that fails
// leaves no entry. Later steps go to the last connection in the list.
class Reader {
 public:
  void Take(std::string_view line, int number) {
    if (line.empty() || line.starts_with('#')) return;
    const std::vector<std::string_view> tokens = Tokens(line);
    if (tokens.size() < 2) throw RecordingError("a time and an event expected");
    const std::string_view event = tokens[1];
    if (event == "connect") {
      opening_ = RecordedConnection{number, {}};
    } else if (event == "connected") {
      if (!opening_) throw RecordingError("\"connected\" without \"connect\"");
      recording_.connections.push_back(std::move(*opening_));
      // Moving the value out leaves the optional engaged. Without the reset, a later "!" would be
      // taken for a failed connect and its step lost.
      opening_.reset();
    } else if (event == "!" && opening_) {
      opening_.reset();  // the connect failed: nothing to replay
    } else if (event == ">" || event == "<" || event == "!" || event == "disconnect") {
      Current().push_back(Step(event, tokens, line, number));
    } else {
      throw RecordingError("unknown event " + std::string(event));
    }
  }

  // Moves the recording out, so it is to be called once, after the last line.
  Recording Result() { return std::move(recording_); }

 private:
  std::vector<RecordedStep>& Current() {
    if (recording_.connections.empty()) throw RecordingError("an exchange before any connection");
    return recording_.connections.back().steps;
  }

  RecordedStep Step(std::string_view event, const std::vector<std::string_view>& tokens,
                    std::string_view line, int number) {
    using Kind = RecordedStep::Kind;
    if (event == ">") return {Kind::kRequest, Unquoted(TokenAt(tokens, 2)), number};
    if (event == "<") {
      return {Kind::kResponse, ResponseBytes(tokens, recording_.shortenedResponses), number};
    }
    if (event == "!") return {FailureKind(line), {}, number};
    return {Kind::kClientClose, {}, number};
  }

  Recording recording_;
  std::optional<RecordedConnection> opening_;
};

}  // namespace

Recording ReadRecording(std::istream& trace) {
  Reader reader;
  std::string line;
  for (int number = 1; std::getline(trace, line); ++number) {
    // The file is opened in binary mode, so a CRLF line keeps its carriage return. Left in place,
    // it would spoil the ends_with test in FailureKind and make an empty line look filled.
    if (line.ends_with('\r')) line.pop_back();
    try {
      reader.Take(line, number);
    } catch (const std::exception& error) {
      // Catching std::exception also gives a line number to errors that are not RecordingError,
      // such as those of the standard library.
      throw RecordingError("line " + std::to_string(number) + ": " + error.what());
    }
  }
  return reader.Result();
}

Recording ReadRecording(const std::filesystem::path& trace) {
  std::ifstream in(trace, std::ios::binary);
  if (!in) throw RecordingError("cannot read " + trace.string());
  return ReadRecording(in);
}

}  // namespace kavos::emulator
