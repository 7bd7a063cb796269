/*
 * Checks the password-hash helpers. HashPassword makes an Argon2id string with a new salt on each
 * call. IsPasswordHash accepts only a complete hash of that form. VerifyPassword checks typed text
 * against such a hash, and for any other stored value compares it as a clear password.
 */
#include "passwords/PasswordHash.h"
#include "support/StoredHashes.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

// The hash the program makes, at its own costs: self-describing, salted anew each time.
TEST(PasswordHash, HashesWithArgon2idAndAFreshSalt) {
    const QString hash = HashPassword("secret");
    EXPECT_TRUE(hash.startsWith("$argon2id$")) << hash.toStdString();
    EXPECT_TRUE(IsPasswordHash(hash));
    EXPECT_TRUE(VerifyPassword("secret", hash));
    EXPECT_FALSE(VerifyPassword("Secret", hash));
    // Two hashes of the same password differ, which shows the salt is new on each call.
    EXPECT_NE(HashPassword("secret"), hash);
}

// A fixed stored hash whose password is "secret", as the first case confirms.
const QString& StoredHash() {
    return StoredHashes::kSecret;
}

struct StoredCase {
    const char* name;
    QString stored;
    QString typed;
    bool isHash;
    bool passes;
};

void PrintTo(const StoredCase& c, std::ostream* os) {
    *os << c.name;
}

class StoredPassword : public ::testing::TestWithParam<StoredCase> {};

// The near-hashes must count as clear passwords that pass only when typed exactly: the marker
// alone, the marker with text, a trailing blank, argon2i, and section('$', 0, 4). That section
// keeps the empty field before the first '$' and the next four, namely algorithm, version, costs
// and salt, so it drops only the digest.
TEST_P(StoredPassword, IsTakenForAHashOnlyInTheWholeHashForm) {
    const StoredCase& c = GetParam();
    EXPECT_EQ(IsPasswordHash(c.stored), c.isHash);
    EXPECT_EQ(VerifyPassword(c.typed, c.stored), c.passes);
}

// Clear passwords are 1 to 10 bytes, so the marker itself is one a user could have chosen.
INSTANTIATE_TEST_SUITE_P(
    Values, StoredPassword,
    ::testing::Values(StoredCase{"HashPassesItsPassword", StoredHash(), "secret", true, true},
                      StoredCase{"HashRefusesAnother", StoredHash(), "Secret", true, false},
                      StoredCase{"HashTypedAsItselfDoesNotPass", StoredHash(), StoredHash(), true, false},
                      StoredCase{"MarkerAloneIsAClearPassword", "$argon2id$", "$argon2id$", false, true},
                      StoredCase{"MarkerAloneRefusesAnother", "$argon2id$", "secret", false, false},
                      StoredCase{"MarkerWithTextIsClear", "$argon2id$x", "$argon2id$x", false, true},
                      StoredCase{"HashWithTrailingBlankIsClear", StoredHash() + " ", StoredHash() + " ",
                                 false, true},
                      StoredCase{"HashWithoutDigestIsClear", StoredHash().section('$', 0, 4),
                                 StoredHash().section('$', 0, 4), false, true},
                      StoredCase{"OtherAlgorithmIsClear", "$argon2i$v=19$m=4096,t=3,p=1$c2FsdA$ZGln",
                                 "$argon2i$v=19$m=4096,t=3,p=1$c2FsdA$ZGln", false, true},
                      StoredCase{"PlainPassword", "plain", "plain", false, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
