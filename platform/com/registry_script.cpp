/*
 * Turns script text into a tree of RegRoot, RegKey and RegValue in three stages. Substitute first
 * expands the variables over the whole text, so the later stages see only the finished script.
 * Lexer then hands out one token at a time to Parser, a recursive descent parser that keeps the
 * current token in tok_. Its grammar methods start on their first token and, on success, leave
 * tok_ on the first one they did not consume. The stages share one error string, and a failed
 * parse leaves the output empty.
 */
#include "platform/com/registry_script.h"

#include <cctype>

namespace fx::com {
namespace {

// Bounds the recursion between Body and Key. A root's body is depth 1, so the 33rd nested brace is
// refused.
constexpr int kMaxDepth = 32;

struct Token {
  enum Kind { End, Word, Quoted, Open, Close, Equals } kind = End;
  std::string text;
  // Where the token starts, so an unterminated text is reported at its opening quote.
  int line = 1;
};

class Lexer {
 public:
  explicit Lexer(std::string_view s) : s_(s) {}

  // A brace followed by a non-blank is part of a word ({GUID} key names).
  bool Next(Token& t, std::string& error) {
    while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) {
      if (s_[i_] == '\n') ++line_;
      ++i_;
    }
    t = Token{};
    t.line = line_;
    // The end of the text is a successful End token, not an error; false is kept for unterminated
    // text.
    if (i_ >= s_.size()) return true;
    const char c = s_[i_];
    // The end of the text counts as blank, so a final lone brace is still an Open.
    const bool blank_after = i_ + 1 >= s_.size() || std::isspace(static_cast<unsigned char>(s_[i_ + 1]));
    if (c == '}' || (c == '{' && blank_after)) {
      t.kind = c == '{' ? Token::Open : Token::Close;
      ++i_;
      return true;
    }
    if (c == '=') {
      t.kind = Token::Equals;
      ++i_;
      return true;
    }
    if (c == '\'') {
      t.kind = Token::Quoted;
      for (++i_;; ++i_) {
        if (i_ >= s_.size()) {
          error = "unterminated text at line " + std::to_string(t.line);
          return false;
        }
        if (s_[i_] == '\n') ++line_;
        if (s_[i_] == '\'') {
          // A doubled quote yields one and the text goes on: 'It''s' becomes It's. The extra step
          // here and the loop's own step pass both characters.
          if (i_ + 1 < s_.size() && s_[i_ + 1] == '\'') {
            t.text += '\'';
            ++i_;
            continue;
          }
          ++i_;
          return true;
        }
        t.text += s_[i_];
      }
    }
    t.kind = Token::Word;
    // A closing brace ends a word unless the word began with an opening one: "Sub}" gives Sub and
    // a Close, while {GUID} stays whole.
    while (i_ < s_.size() && !std::isspace(static_cast<unsigned char>(s_[i_])) && s_[i_] != '=' &&
           !(s_[i_] == '}' && !t.text.empty() && t.text[0] != '{'))
      t.text += s_[i_++];
    return true;
  }

 private:
  // Only a view: the caller's string must outlive the lexer, as `expanded` does in
  // ParseRegistryScript.
  std::string_view s_;
  size_t i_ = 0;
  int line_ = 1;
};

class Parser {
 public:
  Parser(std::string_view text, std::string& error) : lex_(text), error_(error) {}

  bool Script(std::vector<RegRoot>& out) {
    if (!Advance()) return false;
    while (tok_.kind != Token::End) {
      RegRoot root;
      if (tok_.kind != Token::Word || !RootName(tok_.text, root.root)) return Fail("expected a root key");
      if (!Advance()) return false;
      if (tok_.kind != Token::Open) return Fail("expected {");
      // The null value list tells Body that a root holds keys only, so a `val` there is refused.
      if (!Advance() || !Body(root.keys, nullptr, 1)) return false;
      out.push_back(std::move(root));
    }
    return true;
  }

 private:
  // Long names are reduced to the short ones, which are the only spellings RootKey tells apart.
  static bool RootName(const std::string& w, std::string& root) {
    if (w == "HKCR" || w == "HKEY_CLASSES_ROOT") root = "HKCR";
    else if (w == "HKCU" || w == "HKEY_CURRENT_USER") root = "HKCU";
    else if (w == "HKLM" || w == "HKEY_LOCAL_MACHINE") root = "HKLM";
    else return false;
    return true;
  }

  // False means the lexer has already set the error, so callers return without calling Fail, which
  // would overwrite it.
  bool Advance() { return lex_.Next(tok_, error_); }

  bool Fail(const std::string& what) {
    error_ = what + " at line " + std::to_string(tok_.line);
    return false;
  }

  // Keys (and, inside a key, named values) up to the closing brace.
  bool Body(std::vector<RegKey>& keys, std::vector<std::pair<std::string, RegValue>>* values, int depth) {
    if (depth > kMaxDepth) return Fail("keys nested too deeply");
    for (;;) {
      if (tok_.kind == Token::Close) return Advance();
      if (tok_.kind == Token::End) return Fail("missing }");
      // Only the bare word is a keyword; a quoted 'val' is read as a key name.
      if (values && tok_.kind == Token::Word && tok_.text == "val") {
        if (!Advance()) return false;
        if (tok_.kind != Token::Word && tok_.kind != Token::Quoted) return Fail("expected a value name");
        std::string name = tok_.text;
        if (!Advance()) return false;
        if (tok_.kind != Token::Equals) return Fail("expected =");
        RegValue v;
        if (!Advance() || !Value(v)) return false;
        values->emplace_back(std::move(name), std::move(v));
        continue;
      }
      RegKey key;
      if (!Key(key, depth)) return false;
      keys.push_back(std::move(key));
    }
  }

  bool Key(RegKey& key, int depth) {
    if (tok_.kind == Token::Word && (tok_.text == "NoRemove" || tok_.text == "ForceRemove")) {
      key.flag = tok_.text == "NoRemove" ? RegKey::NoRemove : RegKey::ForceRemove;
      if (!Advance()) return false;
    }
    // Reached for a `val` directly under a root or after a flag, since Body takes the others
    // first.
    if (tok_.kind == Token::Word && tok_.text == "val") return Fail("a value outside a key");
    // An empty name is refused because RegOpenKeyExW would take it as the parent key itself.
    if ((tok_.kind != Token::Word && tok_.kind != Token::Quoted) || tok_.text.empty()) return Fail("expected a key name");
    // A path in one name would create several levels on install, while removal would delete only
    // the last.
    if (tok_.text.find('\\') != std::string::npos) return Fail("a key name holds a backslash");
    key.name = tok_.text;
    if (!Advance()) return false;
    if (tok_.kind == Token::Equals && (!Advance() || !Value(key.value))) return false;
    if (tok_.kind == Token::Open) return Advance() && Body(key.keys, &key.values, depth + 1);
    return true;
  }

  bool Value(RegValue& v) {
    if (tok_.kind != Token::Word || (tok_.text != "s" && tok_.text != "d")) return Fail("expected s or d");
    const bool text = tok_.text == "s";
    if (!Advance()) return false;
    // Both token kinds are taken for both value kinds, so d 7 and d '7' mean the same.
    if (tok_.kind != Token::Quoted && tok_.kind != Token::Word) return Fail("expected a value");
    if (text) {
      v.kind = RegValue::String;
      v.text = tok_.text;
    } else {
      v.kind = RegValue::Dword;
      if (!Number(tok_.text, v.number)) return Fail("bad number");
    }
    return Advance();
  }

  // Decimal or 0x hexadecimal, within 32 bits.
  static bool Number(const std::string& s, uint32_t& out) {
    // Needs a digit after the prefix; a bare "0x" is read as decimal and fails on the x.
    const bool hex = s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
    const size_t start = hex ? 2 : 0;
    if (s.size() <= start) return false;
    uint64_t n = 0;
    for (size_t i = start; i < s.size(); ++i) {
      const int c = static_cast<unsigned char>(s[i]);
      int d;
      if (c >= '0' && c <= '9') d = c - '0';
      else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
      else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
      else return false;
      n = n * (hex ? 16 : 10) + static_cast<uint64_t>(d);
      // Checked after each digit, so n cannot overflow its 64 bits. For 4294967296, nine digits
      // give 429496729, and the tenth makes 4294967296, one above the limit.
      if (n > 0xFFFFFFFFu) return false;
    }
    out = static_cast<uint32_t>(n);
    return true;
  }

  Lexer lex_;
  Token tok_;
  std::string& error_;
};

// Replaces %NAME% by its variable; inside quotes a substituted ' is doubled.
bool Substitute(std::string_view text, const std::map<std::string, std::string>& variables, std::string& out,
                std::string& error) {
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A doubled quote flips this twice and so leaves the state as it was. Quotes from variable
    // values do not pass here and cannot change it.
    if (c == '\'') quoted = !quoted;
    if (c != '%') {
      out += c;
      continue;
    }
    const size_t end = text.find('%', i + 1);
    if (end == std::string_view::npos) {
      error = "unterminated %";
      return false;
    }
    const std::string name(text.substr(i + 1, end - i - 1));
    if (name.empty()) {
      out += '%';
    } else {
      auto it = variables.find(name);
      if (it == variables.end()) {
        error = "unknown variable %" + name + "%";
        return false;
      }
      // The value is copied without another scan, so a % in a path stays as it is. Inside quotes
      // O'Neil becomes O''Neil, which the lexer folds back to one quote.
      for (char v : it->second) {
        out += v;
        if (quoted && v == '\'') out += '\'';
      }
    }
    // Stands on the closing %, which the loop's increment then passes.
    i = end;
  }
  return true;
}

}  // namespace

bool ParseRegistryScript(std::string_view text, const std::map<std::string, std::string>& variables,
                         std::vector<RegRoot>& out, std::string& error) {
  out.clear();
  std::string expanded;
  if (!Substitute(text, variables, expanded, error)) return false;
  Parser parser(expanded, error);
  if (!parser.Script(out)) {
    // Drops the roots that were complete before the error, so callers never see half a script.
    out.clear();
    return false;
  }
  return true;
}

}  // namespace fx::com
