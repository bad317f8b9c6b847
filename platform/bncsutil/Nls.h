// The client side of the NLS logon (SRP over a fixed 256-bit group): public value, proofs,
// account-creation data and the password-change proof.
#pragma once

#include "platform/bncsutil/Digest.h"

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace bncs {

using Value32 = std::array<std::uint8_t, 32>;

class NlsClient {
public:
    // Nothing when libcrypto is not there or no secure random value could be drawn.
    static std::unique_ptr<NlsClient> Create(std::string_view userName, std::string_view password);
    ~NlsClient();
    NlsClient(const NlsClient&) = delete;
    NlsClient& operator=(const NlsClient&) = delete;

    const Value32& PublicValue() const { return publicA_; }
    const std::string& UserName() const { return userName_; }

    // A fresh salt, the verifier for it, the account name as given and a NUL.
    std::optional<Bytes> AccountCreateData() const;
    // The proof M1 for the server's B and salt; keeps B, the salt and the M2 to expect.
    std::optional<Digest20> ProofM1(std::span<const std::uint8_t, 32> serverKey,
                                    std::span<const std::uint8_t, 32> salt);
    // True when m2 is the server proof for the B and salt of the last ProofM1.
    bool CheckM2(std::span<const std::uint8_t, 20> m2) const;
    // M1 for the current password, then a new salt and the new password's verifier (84 bytes).
    std::optional<Bytes> ChangeProof(std::span<const std::uint8_t, 32> serverKey,
                                     std::span<const std::uint8_t, 32> salt,
                                     std::string_view newPassword);

private:
    NlsClient() = default;

    std::string userName_;  // as given
    std::string upperUser_; // hashed forms
    std::string upperPassword_;
    Value32 secretA_{};
    Value32 publicA_{};
    std::optional<Digest20> expectedM2_;
};

} // namespace bncs
