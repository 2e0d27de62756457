/*
 * Drives TelnetConnection with hand-built telnet bytes and checks what it sends back, the keys and
 * window sizes it hands on, and what it reports. Each test builds a Connection whose handlers
 * collect everything, and composes commands and subnegotiations from the protocol's codes with
 * Command and Subnegotiation. The cases cover the opening offers, terminal type and size reports,
 * rejected names and sizes, byte transparency with Enter folding, and refusal of unknown options,
 * with random input at the end.
 */
#include "frontends/telnet/telnet_connection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace omni {
namespace {

using namespace std::string_literals;
using ::testing::HasSubstr;

// The telnet command bytes: IAC opens every command, and SB and SE enclose a subnegotiation.
constexpr char kIac = '\xff', kWill = '\xfb', kWont = '\xfc', kDo = '\xfd', kDont = '\xfe',
               kSb = '\xfa', kSe = '\xf0';
constexpr char kBinary = 0, kEcho = 1, kSga = 3, kTtype = 24, kNaws = 31;

std::string Command(char verb, char option) {
  return {kIac, verb, option};
}
// The data goes in as given, so a 255 inside it must already be doubled by the caller.
std::string Subnegotiation(char option, const std::string& data) {
  return std::string{kIac, kSb, option} + data + std::string{kIac, kSe};
}

// A connection whose output, keys and window reports are kept for the test.
struct Connection {
  // Declared before telnet so that they exist when its constructor sends the opening offers
  // through to_client.
  std::string sent, keys;
  std::vector<TelnetWindowSize> sizes;
  TelnetConnection telnet{{.to_client = [this](std::string_view b) { sent += b; },
                           .keys = [this](std::string_view b) { keys += b; },
                           .resized = [this](TelnetWindowSize s) { sizes.push_back(s); }}};
};

TEST(TelnetConnectionTest, OffersEchoAndBinaryAndAsksForTheTerminal) {
  Connection c;
  for (const auto& command :
       {Command(kWill, kEcho), Command(kWill, kSga), Command(kWill, kBinary), Command(kDo, kSga),
        Command(kDo, kBinary), Command(kDo, kNaws), Command(kDo, kTtype)}) {
    EXPECT_THAT(c.sent, HasSubstr(command));
  }
  EXPECT_FALSE(c.telnet.Answered());
}

TEST(TelnetConnectionTest, LearnsTheTerminalTypeAndEveryWindowSize) {
  Connection c;
  // Drops the opening offers, so the check below sees only the reply to WILL TTYPE.
  c.sent.clear();
  c.telnet.Received(Command(kWill, kTtype) + Command(kWill, kNaws));
  EXPECT_THAT(c.sent, HasSubstr(Subnegotiation(kTtype, "\x01")));  // SEND
  // Columns 0x0050 = 80 and rows 0x0019 = 25; the type is still awaited, so the connection has not
  // yet answered.
  c.telnet.Received(Subnegotiation(kNaws, "\x00\x50\x00\x19"s));
  EXPECT_FALSE(c.telnet.Answered());
  c.telnet.Received(Subnegotiation(kTtype, "\x00SyncTERM"s));
  // A client names its next type when asked again; the first stays.
  c.telnet.Received(Subnegotiation(kTtype,
                                   "\x00"
                                   "ANSI"s));
  c.telnet.Received(Subnegotiation(kNaws, "\x00\x84\x00\x2b"s));

  EXPECT_TRUE(c.telnet.Answered());
  EXPECT_EQ(c.telnet.terminal_type(), "syncterm");
  EXPECT_EQ(c.sizes, (std::vector<TelnetWindowSize>{{80, 25}, {132, 43}}));
  // The last reported size must stay after the client withdraws NAWS.
  c.telnet.Received(Command(kWont, kNaws));  // a client may stop reporting
  EXPECT_EQ(c.telnet.window_size(), (TelnetWindowSize{132, 43}));
}

TEST(TelnetConnectionTest, KeepsNamesAndSizesThatCannotBeRight) {
  Connection c;
  c.telnet.Received(Command(kWill, kTtype) + Command(kWill, kNaws));
  // The slash fails the name check, yet the report still ends the wait for a type.
  c.telnet.Received(Subnegotiation(kTtype, "\x00../../tmp/evil"s));
  c.telnet.Received(Subnegotiation(kNaws, "\x00\x00\x00\x19"s));
  // Unescaped this is ff ff 00 19: 65535 columns, over the limit of 1000. Like the zero width
  // above it is dropped, but either report ends the wait for a size.
  c.telnet.Received(Subnegotiation(kNaws, "\xff\xff\xff\xff\x00\x19"s));  // IAC doubled, 65535
  EXPECT_EQ(c.telnet.terminal_type(), "");
  EXPECT_TRUE(c.sizes.empty());
  EXPECT_TRUE(c.telnet.Answered());
}

TEST(TelnetConnectionTest, CarriesEveryByteBothWays) {
  const struct {
    std::vector<std::string> received;
    std::string keys;
  } kCases[] = {
      {{"ab\xff\xff"
        "c"},
       "ab\xff"
       "c"},                                    // a doubled IAC is the byte 255
      {{"x\r\ny\r"s + '\0' + "z"}, "x\ry\rz"},  // Enter the network's way
      {{"one\r", "\ntwo\r"}, "one\rtwo\r"},     // ... split between reads
      {{"\x1b[A\x08\x7f"}, "\x1b[A\x08\x7f"},
  };
  // Each case gets a fresh connection; the third needs the carriage-return state to carry over
  // between Received calls.
  for (const auto& c : kCases) {
    Connection connection;
    for (const auto& bytes : c.received) connection.telnet.Received(bytes);
    EXPECT_EQ(connection.keys, c.keys);
  }
  Connection connection;
  connection.sent.clear();
  connection.telnet.Send("\xb0\xff\xdb");
  // Send doubles the 255 so the client reads it as data and not as IAC.
  EXPECT_EQ(connection.sent, "\xb0\xff\xff\xdb");
}

TEST(TelnetConnectionTest, GarbageNegotiationsAreRefusedOrDroppedNeverFollowed) {
  Connection c;
  c.sent.clear();
  // Neither option is in the connection's table, so both are refused.
  c.telnet.Received(Command(kWill, '\x55') + Command(kDo, '\x56'));
  EXPECT_THAT(c.sent, HasSubstr(Command(kDont, '\x55')));
  EXPECT_THAT(c.sent, HasSubstr(Command(kWont, '\x56')));

  // Random bytes rich in IAC, negotiation verbs and option codes: the connection takes them all
  // and goes on carrying keys, or names its failure.
  std::mt19937 random(21);
  const std::string alphabet = {kIac,   kWill, kWont, kDo,  kDont, kSb, kSe,
                                kTtype, kNaws, kEcho, '\0', '\r',  'a'};
  for (int round = 0; round < 200; ++round) {
    Connection fuzzed;
    std::string bytes;
    // The fixed seed makes the 200 rounds of 64 bytes the same on every run.
    for (int i = 0; i < 64; ++i) bytes += alphabet[random() % alphabet.size()];
    fuzzed.telnet.Received(bytes);
    // Ends a subnegotiation left open, or is a command of no meaning.
    fuzzed.telnet.Received("x"s + kIac + kSe + "still here");
    EXPECT_TRUE(fuzzed.keys.ends_with("still here") || !fuzzed.telnet.failure().empty());
  }
}

}  // namespace
}  // namespace omni
