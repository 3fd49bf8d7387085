/*
 * Checks the SHA-256 code against known digests, then checks that a message fed in pieces through
 * Update and Finish gives the same result as one call of Sha256Of.
 */
#include "shell/sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace tess {
namespace {

TEST(Sha256, KnownDigests) {
  struct Row {
    std::string message;
    const char* digest;
  };
  // The third message is 56 bytes long: with the padding byte and the 8-byte length it needs 65,
  // so it spills into a second 64-byte block.
  const Row rows[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlm"
       "nopqrsmnopqrstnopqrstu",
       "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(DigestHex(Sha256Of(r.message)), r.digest) << r.message.substr(0, 20);
  }
}

// The padding rules around the block size: 55, 56 and 64 bytes, and
// updates that split the message anywhere give the one-piece digest.
TEST(Sha256, PiecesGiveTheDigestOfTheWhole) {
  // At 55 bytes, 55 + 1 + 8 fills one block exactly; 56 is the first length that needs another.
  for (size_t length : {0u, 1u, 55u, 56u, 57u, 63u, 64u, 65u, 127u, 128u, 129u, 1000u}) {
    std::string message;
    for (size_t i = 0; i < length; ++i) message += static_cast<char>((i * 31 + 7) & 0xFF);
    Sha256Digest whole = Sha256Of(message);
    for (size_t cut : {size_t(0), size_t(1), length / 2, length}) {
      // For length 0 the cut at 1 lies past the end, where substr would throw.
      if (cut > length) continue;
      Sha256 hash;
      hash.Update(std::string_view(message).substr(0, cut));
      hash.Update(std::string_view(message).substr(cut));
      EXPECT_EQ(hash.Finish(), whole) << length << " cut " << cut;
    }
  }
  EXPECT_NE(Sha256Of(std::string(55, 'x')), Sha256Of(std::string(56, 'x')));
}

}  // namespace
}  // namespace tess
