// The NLS logon against a server side written here from the protocol's description: both
// sides reach the same key, each accepts the other's proof and refuses a one-bit change; and
// the account-creation and password-change layouts, and dead handles.
#include "platform/bncsutil/bncsutil.h"

#include <QTest>
#include <memory>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {

// Deleter that lets Bn release its BIGNUM with BN_free when it goes out of scope.
struct BnFree {
    void operator()(BIGNUM* b) const { BN_free(b); }
};
using Bn = std::unique_ptr<BIGNUM, BnFree>;

QByteArray Sha1(const QByteArray& data) {
    QByteArray out(20, '\0');
    EVP_Digest(data.constData(), data.size(), reinterpret_cast<unsigned char*>(out.data()), nullptr,
               EVP_sha1(), nullptr);
    return out;
}

// Reads b as a little-endian unsigned number, the byte order in which every value but u is
// exchanged here.
Bn FromLe(const QByteArray& b) {
    return Bn(
        BN_lebin2bn(reinterpret_cast<const unsigned char*>(b.constData()), int(b.size()), nullptr));
}
// Writes v as exactly 32 little-endian bytes, zero-padded at the high end. Small values therefore
// keep their full length for hashing and comparing.
QByteArray ToLe(const BIGNUM* v) {
    QByteArray out(32, '\0');
    BN_bn2lebinpad(v, reinterpret_cast<unsigned char*>(out.data()), 32);
    return out;
}
// Returns the 256-bit modulus N shared by both sides, built afresh on each call.
Bn Modulus() {
    BIGNUM* n = nullptr;
    BN_hex2bn(&n, "F8FF1A8B619918032186B68CA092B5557E976C78C73212D91216F6658523C787");
    return Bn(n);
}
QByteArray Random32() {
    QByteArray out(32, '\0');
    RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), 32);
    return out;
}
// Counts bit from the low bit of byte 0. For example, bit 77 is byte 9, mask 0x20.
QByteArray FlipBit(QByteArray b, int bit) {
    b[bit / 8] = char(b[bit / 8] ^ (1 << (bit % 8)));
    return b;
}

// The server's half of the exchange, for one account.
class TestServer {
public:
    // A caller passes a salt to rebuild a server for a salt the client chose. By the time the body
    // runs, n_ has its default initializer and ctx_ its context, so Verifier can use both. B is
    // then v + g^b mod N, with g = 47 and a random 256-bit b.
    TestServer(const QByteArray& user, const QByteArray& password, QByteArray salt = Random32())
        : user_(user.toUpper()), salt_(salt), ctx_(BN_CTX_new()) {
        v_ = Verifier(salt_, password);
        b_ = FromLe(Random32());
        Bn gb(BN_new()), sum(BN_new()), g(BN_new());
        BN_set_word(g.get(), 47);
        BN_mod_exp(gb.get(), g.get(), b_.get(), n_.get(), ctx_);
        BN_mod_add(sum.get(), FromLe(v_).get(), gb.get(), n_.get(), ctx_);
        B_ = ToLe(sum.get());
    }
    ~TestServer() { BN_CTX_free(ctx_); }

    // v = g^x, x = SHA1(salt, SHA1(USER ":" PASSWORD)) read little-endian.
    QByteArray Verifier(const QByteArray& salt, const QByteArray& password) {
        // user_ is already upper-cased by the constructor and the password is upper-cased here. A
        // client's proof can therefore match only if it hashes both the same way.
        const QByteArray x = Sha1(salt + Sha1(user_ + ":" + password.toUpper()));
        Bn g(BN_new()), v(BN_new());
        BN_set_word(g.get(), 47);
        BN_mod_exp(v.get(), g.get(), FromLe(x).get(), n_.get(), ctx_);
        return ToLe(v.get());
    }

    // Server S = (A * v^u)^b, then K, M1 and M2 as both sides compute them.
    void Receive(const QByteArray& a) {
        A_ = a;
        // u is the first four bytes of SHA1(B) read big-endian by BN_bin2bn, unlike every other
        // number here.
        const QByteArray uHash = Sha1(B_);
        Bn u(BN_bin2bn(reinterpret_cast<const unsigned char*>(uHash.constData()), 4, nullptr));
        Bn vu(BN_new()), base(BN_new()), s(BN_new());
        BN_mod_exp(vu.get(), FromLe(v_).get(), u.get(), n_.get(), ctx_);
        BN_mod_mul(base.get(), FromLe(A_).get(), vu.get(), n_.get(), ctx_);
        BN_mod_exp(s.get(), base.get(), b_.get(), n_.get(), ctx_);
        const QByteArray sBytes = ToLe(s.get());
        // K interleaves two hashes: SHA1 of S's 16 even-indexed bytes and SHA1 of its 16
        // odd-indexed bytes, giving 40 bytes in the order e0 o0 e1 o1 and so on.
        QByteArray even, odd;
        for (int i = 0; i < 32; i += 2) {
            even.append(sBytes[i]);
            odd.append(sBytes[i + 1]);
        }
        const QByteArray e = Sha1(even), o = Sha1(odd);
        QByteArray k;
        for (int i = 0; i < 20; ++i) {
            k.append(e[i]).append(o[i]);
        }
        // M1 and M2 exist only after Receive. Before that, m1_ is empty and Accepts matches only
        // an empty proof.
        m1_ = Sha1(I() + Sha1(user_) + salt_ + A_ + B_ + k);
        m2_ = Sha1(A_ + m1_ + k);
    }

    QByteArray I() const {
        const QByteArray g = Sha1(QByteArray(1, char(0x2F)));
        const QByteArray n = Sha1(ToLe(n_.get()));
        QByteArray i(20, '\0');
        for (int k = 0; k < 20; ++k) {
            i[k] = char(g[k] ^ n[k]);
        }
        return i;
    }

    bool Accepts(const QByteArray& m1) const { return m1 == m1_; }
    const QByteArray& B() const { return B_; }
    const QByteArray& Salt() const { return salt_; }
    const QByteArray& M2() const { return m2_; }

private:
    QByteArray user_, salt_, v_, B_, A_, m1_, m2_;
    Bn n_ = Modulus();
    Bn b_;
    // A raw context owned by this server and freed in the destructor.
    BN_CTX* ctx_;
};

// Asks the client handle for its 32-byte public value A. An empty array on failure lets tests
// check the size.
QByteArray A(uint32_t nls) {
    QByteArray a(32, '\0');
    return nls_get_A(nls, a.data()) ? a : QByteArray();
}

// b and salt must each hold at least 32 bytes, because nls_get_M1 reads them through bare
// pointers. The result is empty when the call refuses.
QByteArray M1(uint32_t nls, const QByteArray& b, const QByteArray& salt) {
    QByteArray m1(20, '\0');
    return nls_get_M1(nls, m1.data(), b.constData(), salt.constData()) ? m1 : QByteArray();
}

} // namespace

class tst_Nls : public QObject {
    Q_OBJECT
private slots:
    void groupHashMatchesTheDocumentedConstant() {
        // Any account gives the same I, so the names here are arbitrary.
        TestServer server("u", "p");
        QCOMPARE(server.I().toHex(), QByteArray("6c0e97ed0af96babb15889eb8bba25a4f08c01f8"));
    }

    // Names and passwords are hashed upper-cased on both sides.
    void logonAgreesWithServer() {
        const uint32_t nls = nls_init("SomeUser", "Secret");
        QVERIFY(nls != 0);
        // The client was given mixed case and the server gets other cases, so agreement shows the
        // client upper-cases name and password before hashing.
        TestServer server("someuser", "SECRET");
        server.Receive(A(nls));
        const QByteArray m1 = M1(nls, server.B(), server.Salt());
        QVERIFY(server.Accepts(m1));
        // Null B and salt make the check use the values from the last nls_get_M1, and passing them
        // again must give the same answer.
        QCOMPARE(nls_check_M2(nls, server.M2().constData(), nullptr, nullptr), 1);
        QCOMPARE(nls_check_M2(nls, server.M2().constData(), server.B().constData(),
                              server.Salt().constData()),
                 1);
        QCOMPARE(nls_free(nls), 1);
    }

    void oneBitChangesAreRefused_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("bit");
        for (const char* what : {"M1", "M2", "B", "salt"}) {
            // Bits 0, 77 and 159 are the first, a middle and the last bit of the 160-bit proofs.
            // In the 32-byte B and salt, bit 159 lies mid-array.
            for (const int bit : {0, 77, 159}) {
                QTest::addRow("%s bit %d", what, bit) << QString(what) << bit;
            }
        }
    }
    void oneBitChangesAreRefused() {
        QFETCH(QString, what);
        QFETCH(int, bit);
        const uint32_t nls = nls_init("user", "pass");
        TestServer server("user", "pass");
        server.Receive(A(nls));
        const QByteArray b = what == "B" ? FlipBit(server.B(), bit) : server.B();
        const QByteArray salt = what == "salt" ? FlipBit(server.Salt(), bit) : server.Salt();
        QByteArray m1 = M1(nls, b, salt);
        QCOMPARE(m1.size(), 20);
        if (what == "M1") {
            m1 = FlipBit(m1, bit);
        }
        // Only a flipped M2 leaves the proof the server sees intact. A flipped B or salt changes
        // the client's M1, and a flipped M1 is altered after it was computed.
        QCOMPARE(server.Accepts(m1), what == "M2");
        const QByteArray m2 = what == "M2" ? FlipBit(server.M2(), bit) : server.M2();
        // The client checks M2 against its own M1, which stays untouched when only the sent copy
        // was flipped, so only the M1 row passes. A changed B or salt gave the client another K
        // and M1, and a changed M2 differs directly.
        QCOMPARE(nls_check_M2(nls, m2.constData(), nullptr, nullptr), what == "M1" ? 1 : 0);
        nls_free(nls);
    }

    void wrongPasswordIsRefused() {
        const uint32_t nls = nls_init("user", "wrong");
        TestServer server("user", "pass");
        server.Receive(A(nls));
        QVERIFY(!server.Accepts(M1(nls, server.B(), server.Salt())));
        QCOMPARE(nls_check_M2(nls, server.M2().constData(), nullptr, nullptr), 0);
        nls_free(nls);
    }

    // Salt (32), verifier (32), the name as given, NUL.
    void accountCreationLayout() {
        const QByteArray name = "MixedCase";
        const uint32_t nls = nls_init(name, "pw");
        // 65 bytes are 32 of salt, 32 of verifier and the NUL. The 0x55 fill shows any byte left
        // unwritten.
        QByteArray data(name.size() + 65, '\x55');
        QCOMPARE(nls_account_create(nls, data.data(), data.size()), int(name.size() + 65));
        const QByteArray salt = data.left(32);
        // A server built with the client's salt recomputes the verifier the client should have
        // written.
        TestServer server(name, "pw", salt);
        QCOMPARE(data.mid(32, 32), server.Verifier(salt, "pw"));
        // The name is stored as given, even though the verifier hashes it upper-cased.
        QCOMPARE(data.mid(64, name.size()), name);
        QCOMPARE(data.at(64 + name.size()), '\0');

        QByteArray again(name.size() + 65, '\0');
        nls_account_create(nls, again.data(), again.size());
        QVERIFY(again.left(32) != salt); // a fresh random salt each time

        // One byte short of the layout: the call returns 0 and writes nothing.
        QByteArray small(name.size() + 64, '\x55');
        QCOMPARE(nls_account_create(nls, small.data(), small.size()), 0);
        QCOMPARE(small, QByteArray(name.size() + 64, '\x55'));
        nls_free(nls);
    }

    // M1 of the current password (20), a new salt (32), the new password's verifier (32);
    // the new handle logs on with the new password, the old one stays usable.
    void passwordChangeProof() {
        const uint32_t nls = nls_init("user", "old");
        TestServer server("user", "old");
        server.Receive(A(nls));
        // 84 bytes are 20 for M1, 32 for the new salt and 32 for the new verifier.
        QByteArray proof(84, '\0');
        const uint32_t successor = nls_account_change_proof(
            nls, proof.data(), "new", server.B().constData(), server.Salt().constData());
        QVERIFY(successor != 0 && successor != nls);
        QVERIFY(server.Accepts(proof.left(20)));
        const QByteArray newSalt = proof.mid(20, 32);
        QVERIFY(newSalt != server.Salt());
        QCOMPARE(proof.mid(52, 32), server.Verifier(newSalt, "new"));

        // A server for the new password and new salt must accept a logon from the successor
        // handle.
        TestServer changed("user", "new", newSalt);
        changed.Receive(A(successor));
        QVERIFY(changed.Accepts(M1(successor, changed.B(), changed.Salt())));
        // The old handle keeps working after the change.
        QCOMPARE(A(nls).size(), 32);
        QCOMPARE(nls_free(successor), 1);
        QCOMPARE(nls_free(nls), 1);
    }

    void hostileServerValuesFail() {
        const uint32_t nls = nls_init("user", "pass");
        const QByteArray salt = Random32();
        QByteArray out(84, '\0');
        // B = 0 and B = N are both 0 mod N; the helper's empty result shows nls_get_M1 refused
        // them.
        QCOMPARE(M1(nls, QByteArray(32, '\0'), salt), QByteArray());  // B = 0
        QCOMPARE(M1(nls, ToLe(Modulus().get()), salt), QByteArray()); // B = N
        QCOMPARE(nls_get_M1(nls, out.data(), nullptr, salt.constData()), 0);
        QCOMPARE(nls_get_M1(nls, out.data(), salt.constData(), nullptr), 0);
        // No earlier proof step, so there is nothing to check M2 against.
        QCOMPARE(nls_check_M2(nls, out.constData(), nullptr, nullptr), 0);
        QCOMPARE(nls_check_M2(nls, nullptr, nullptr, nullptr), 0);
        // Giving only one of B and salt is refused.
        QCOMPARE(nls_check_M2(nls, out.constData(), salt.constData(), nullptr), 0);
        QCOMPARE(nls_account_change_proof(nls, out.data(), "new", QByteArray(32, '\0'),
                                          salt.constData()),
                 0u);
        QCOMPARE(nls_account_change_proof(nls, out.data(), nullptr, salt, salt), 0u);
        QCOMPARE(nls_init(nullptr, "p"), 0u);
        QCOMPARE(nls_init("u", nullptr), 0u);
        nls_free(nls);
    }

    void deadHandlesFail_data() {
        QTest::addColumn<uint32_t>("handle");
        // Freed before the rows are added, so this row holds a handle that was once valid.
        const uint32_t freed = nls_init("user", "pass");
        nls_free(freed);
        QTest::newRow("0") << 0u;
        QTest::newRow("-1") << uint32_t(-1);
        QTest::newRow("freed") << freed;
        QTest::newRow("never issued") << 0x7654321u;
    }
    void deadHandlesFail() {
        QFETCH(uint32_t, handle);
        QByteArray buffer(100, '\x55');
        const QByteArray salt = Random32();
        QCOMPARE(nls_get_A(handle, buffer.data()), 0);
        QCOMPARE(nls_account_create(handle, buffer.data(), buffer.size()), 0);
        QCOMPARE(nls_get_M1(handle, buffer.data(), salt, salt), 0);
        QCOMPARE(nls_check_M2(handle, buffer.constData(), nullptr, nullptr), 0);
        QCOMPARE(nls_account_change_proof(handle, buffer.data(), "x", salt, salt), 0u);
        QCOMPARE(nls_free(handle), 0);
        // Every call on a dead handle fails without writing into the buffer.
        QCOMPARE(buffer, QByteArray(100, '\x55'));
    }
};

QTEST_APPLESS_MAIN(tst_Nls)
#include "tst_Nls.moc"
