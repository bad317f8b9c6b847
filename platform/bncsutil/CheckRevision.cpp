// Formula compiler and runner of the version check, and the archive-name parser.
#include "platform/bncsutil/CheckRevision.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

namespace bncs {
namespace {

std::optional<std::uint8_t> RegisterOf(char c) {
    switch (c) {
    case 'A':
        return RegA;
    case 'B':
        return RegB;
    case 'C':
        return RegC;
    case 'S':
        return RegS;
    default:
        return std::nullopt;
    }
}

bool IsOperator(char c) {
    return c == '+' || c == '-' || c == '^' || c == '*' || c == '/';
}

// A plain decimal number (digits only) that fits 32 bits.
std::optional<std::uint32_t> ParseDecimal(std::string_view text) {
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::vector<std::string_view> SplitAtBlanks(std::string_view text) {
    std::vector<std::string_view> tokens;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && text[pos] == ' ') {
            ++pos;
        }
        const std::size_t start = pos;
        while (pos < text.size() && text[pos] != ' ') {
            ++pos;
        }
        if (pos > start) {
            tokens.push_back(text.substr(start, pos - start));
        }
    }
    return tokens;
}

std::optional<Operation> ParseOperation(std::string_view token) {
    if (token.size() != 5 || token[1] != '=' || !IsOperator(token[3])) {
        return std::nullopt;
    }
    const auto target = RegisterOf(token[0]);
    const auto left = RegisterOf(token[2]);
    const auto right = RegisterOf(token[4]);
    if (!target || !left || !right) {
        return std::nullopt;
    }
    return Operation{token[3], *target, *left, *right};
}

constexpr std::array<std::uint32_t, 8> kMpqSeeds = {0xE7F4CB62, 0xF6A14FFC, 0xAA5504AF, 0x871FCDC2,
                                                    0x11BF6A18, 0xC57292E6, 0x7927D27E, 0x2FEC8733};

constexpr std::size_t kPadBlock = 1024;
constexpr std::size_t kReadChunk = 1024 * kPadBlock;

// Fills buffer[filled..] up to the next multiple of 1024 with FF, FE, FD, ...
std::size_t PadTail(std::uint8_t* buffer, std::size_t filled) {
    const std::size_t padded = (filled + kPadBlock - 1) / kPadBlock * kPadBlock;
    for (std::size_t i = filled; i < padded; ++i) {
        buffer[i] = static_cast<std::uint8_t>(0xFF - (i - filled));
    }
    return padded;
}

std::uint32_t LoadLittleEndian(const std::uint8_t* p) {
    if constexpr (std::endian::native == std::endian::little) {
        std::uint32_t word;
        std::memcpy(&word, p, sizeof word);
        return word;
    } else {
        return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
               std::uint32_t(p[3]) << 24;
    }
}

// The operators a fixed loop is made for; '*' and '/' are left to the interpreter.
constexpr char kLoopOperators[] = {'+', '-', '^'};
constexpr std::size_t kOperatorCount = std::size(kLoopOperators);

template <char Op> std::uint32_t Apply(std::uint32_t x, std::uint32_t y) {
    if constexpr (Op == '+') {
        return x + y;
    } else if constexpr (Op == '-') {
        return x - y;
    } else {
        return x ^ y;
    }
}

// The shape of every formula that servers are known to send: A=A?S B=B?C C=C?A A=A?B.
// Compiled once for each choice of the four operators, so that no word picks an operation.
// Only the registers of this table count; the operators are the loop's choice.
constexpr Operation kServerShape[] = {
    {0, RegA, RegA, RegS}, {0, RegB, RegB, RegC}, {0, RegC, RegC, RegA}, {0, RegA, RegA, RegB}};
constexpr std::size_t kShapeLength = std::size(kServerShape);

template <char Op1, char Op2, char Op3, char Op4>
void RunServerShape(std::uint32_t* regs, const std::uint8_t* words, std::size_t count) {
    std::uint32_t a = regs[RegA], b = regs[RegB], c = regs[RegC], s = regs[RegS];
    for (std::size_t w = 0; w < count; ++w, words += 4) {
        s = LoadLittleEndian(words);
        a = Apply<Op1>(a, s);
        b = Apply<Op2>(b, c);
        c = Apply<Op3>(c, a);
        a = Apply<Op4>(a, b);
    }
    regs[RegA] = a;
    regs[RegB] = b;
    regs[RegC] = c;
    regs[RegS] = s;
}

// Loop number I takes operator (I / 3^k) % 3 for operation k.
template <std::size_t I> constexpr ChecksumRun::ShapeLoop ServerShapeLoop() {
    constexpr std::size_t n = kOperatorCount;
    return &RunServerShape<kLoopOperators[I % n], kLoopOperators[I / n % n],
                           kLoopOperators[I / (n * n) % n], kLoopOperators[I / (n * n * n) % n]>;
}

template <std::size_t... I>
constexpr std::array<ChecksumRun::ShapeLoop, sizeof...(I)>
ServerShapeLoops(std::index_sequence<I...>) {
    return {ServerShapeLoop<I>()...};
}

constexpr auto kServerShapeLoops = ServerShapeLoops(
    std::make_index_sequence<kOperatorCount * kOperatorCount * kOperatorCount * kOperatorCount>());

// The fixed loop for the formula, or none when its shape has no loop of its own.
ChecksumRun::ShapeLoop LoopFor(const std::vector<Operation>& operations) {
    if (operations.size() != kShapeLength) {
        return nullptr;
    }
    std::size_t index = 0;
    for (std::size_t k = kShapeLength; k-- > 0;) {
        const Operation& o = operations[k];
        const Operation& shape = kServerShape[k];
        const char* op = std::find(std::begin(kLoopOperators), std::end(kLoopOperators), o.op);
        if (o.target != shape.target || o.left != shape.left || o.right != shape.right ||
            op == std::end(kLoopOperators)) {
            return nullptr;
        }
        index = index * kOperatorCount + std::size_t(op - std::begin(kLoopOperators));
    }
    return kServerShapeLoops[index];
}

} // namespace

std::optional<Formula> CompileFormula(std::string_view text) {
    const auto tokens = SplitAtBlanks(text);
    Formula formula;
    bool seen[3] = {};
    std::size_t i = 0;
    // Start values: each of A, B and C exactly once, before the count.
    for (; i < tokens.size() && tokens[i].size() > 2 && tokens[i][1] == '='; ++i) {
        const auto reg = RegisterOf(tokens[i][0]);
        const auto value = ParseDecimal(tokens[i].substr(2));
        if (!reg || *reg == RegS || !value || seen[*reg]) {
            return std::nullopt;
        }
        seen[*reg] = true;
        formula.start[*reg] = *value;
    }
    if (!seen[RegA] || !seen[RegB] || !seen[RegC] || i >= tokens.size()) {
        return std::nullopt;
    }
    const auto count = ParseDecimal(tokens[i++]);
    if (!count || *count != tokens.size() - i) {
        return std::nullopt;
    }
    for (; i < tokens.size(); ++i) {
        const auto operation = ParseOperation(tokens[i]);
        if (!operation) {
            return std::nullopt;
        }
        formula.operations.push_back(*operation);
    }
    return formula;
}

ChecksumRun::ChecksumRun(const Formula& formula, std::uint32_t seed, RunPath path)
    : operations_(formula.operations),
      shapeLoop_(path == RunPath::Fastest ? LoopFor(formula.operations) : nullptr) {
    std::copy(std::begin(formula.start), std::end(formula.start), regs_);
    regs_[RegA] ^= seed;
}

void ChecksumRun::Feed(std::span<const std::uint8_t> data) {
    if (shapeLoop_) {
        shapeLoop_(regs_, data.data(), data.size() / 4);
    } else {
        Interpret(data);
    }
}

void ChecksumRun::Interpret(std::span<const std::uint8_t> data) {
    std::uint32_t r[4];
    std::copy(std::begin(regs_), std::end(regs_), r);
    const Operation* const begin = operations_.data();
    const Operation* const end = begin + operations_.size();
    bool divideByZero = false;
    const std::size_t words = data.size() / 4;
    const std::uint8_t* p = data.data();
    for (std::size_t w = 0; w < words; ++w, p += 4) {
        r[RegS] = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                  std::uint32_t(p[3]) << 24;
        for (const Operation* o = begin; o != end; ++o) {
            const std::uint32_t x = r[o->left];
            const std::uint32_t y = r[o->right];
            switch (o->op) {
            case '+':
                r[o->target] = x + y;
                break;
            case '-':
                r[o->target] = x - y;
                break;
            case '^':
                r[o->target] = x ^ y;
                break;
            case '*':
                r[o->target] = x * y;
                break;
            default:
                // A server formula may divide by a register that holds 0; that fails the call.
                divideByZero |= (y == 0);
                r[o->target] = y == 0 ? 0 : x / y;
                break;
            }
        }
    }
    std::copy(std::begin(r), std::end(r), regs_);
    failed_ |= divideByZero;
}

bool ChecksumRun::FeedFile(const char* path) {
    if (path == nullptr) {
        return false;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path, "rb"), &std::fclose);
    if (!file) {
        return false;
    }
    std::vector<std::uint8_t> buffer(kReadChunk);
    for (;;) {
        std::size_t filled = 0;
        while (filled < buffer.size()) {
            const std::size_t n =
                std::fread(buffer.data() + filled, 1, buffer.size() - filled, file.get());
            if (n == 0) {
                break;
            }
            filled += n;
        }
        if (std::ferror(file.get())) {
            return false;
        }
        if (filled < buffer.size()) {
            Feed({buffer.data(), PadTail(buffer.data(), filled)});
            return true;
        }
        Feed(buffer);
    }
}

std::optional<std::uint32_t> MpqSeed(int mpqNumber) {
    if (mpqNumber < 0 || mpqNumber >= static_cast<int>(kMpqSeeds.size())) {
        return std::nullopt;
    }
    return kMpqSeeds[mpqNumber];
}

int MpqNumberOf(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto digitAt = [&](std::size_t pos) {
        const char c = lower[pos];
        return c >= '0' && c <= '7' ? c - '0' : -1;
    };
    for (const std::string_view platform : {"ix86", "xmac", "pmac", "osxi"}) {
        // "ver-ix86-3.mpq"
        if (lower.size() == 14 && lower.starts_with("ver-") &&
            std::string_view(lower).substr(4, 4) == platform && lower[8] == '-' &&
            lower.ends_with(".mpq")) {
            return digitAt(9);
        }
        // "ix86ver3.mpq"
        if (lower.size() == 12 && lower.starts_with(platform) &&
            std::string_view(lower).substr(4, 3) == "ver" && lower.ends_with(".mpq")) {
            return digitAt(7);
        }
    }
    return -1;
}

} // namespace bncs
