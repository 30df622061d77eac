/*
 * Drives a DirectX-transform plug-in from the host's side. EffectClasses loads a module's type
 * library, has regsvr32 register it when needed and lists the classes that can be created as
 * IDXTransform. Create then makes one such class and keeps its interfaces in members that the
 * later calls use, so it has to succeed before records, keys or Render can work. Records cross the
 * COM boundary as raw bytes, wrapped by StreamOf on the way in and unpacked by BytesOf on the way
 * out. Render runs one frame on temporary memory surfaces and copies the result out.
 */
#include "testhost/transform/transform_host.h"

#include <oleauto.h>

#include <cctype>

#include "platform/com/registrar.h"

namespace fxhost {

using fx::com::ComPtr;

bool RunRegsvr32(const std::string& path, bool unregister, std::string& error) {
  // The path is put between quotes on the command line below, so a quote inside it would end the
  // argument early.
  if (path.find('"') != std::string::npos) {
    error = "a path with a quote cannot be registered: " + path;
    return false;
  }
  std::wstring cmd = std::wstring(L"regsvr32.exe ") + (unregister ? L"/u " : L"") + L"/s \"" +
                     fx::com::Widen(path) + L"\"";
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  // CreateProcessW may write into the command line, hence the mutable buffer of cmd instead of a
  // literal.
  if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi)) {
    error = "cannot start regsvr32";
    return false;
  }
  CloseHandle(pi.hThread);
  const DWORD waited = WaitForSingleObject(pi.hProcess, 120000);
  // Starts as a failure, so a run that exceeds the 120 seconds and is terminated takes the same
  // error path as a non-zero exit code.
  DWORD code = 1;
  if (waited == WAIT_OBJECT_0) GetExitCodeProcess(pi.hProcess, &code);
  else TerminateProcess(pi.hProcess, 1);
  CloseHandle(pi.hProcess);
  if (code != 0) {
    error = std::string("regsvr32 ") + (unregister ? "/u " : "") + "failed on " + path;
    return false;
  }
  return true;
}

std::string ClsidText(const CLSID& clsid) {
  // A CLSID in braces has 38 characters; with the terminator it needs 39 of these 40.
  wchar_t text[40] = {};
  StringFromGUID2(clsid, text, 40);
  return fx::com::Narrow(text);
}

bool ParseClsid(const std::string& text, CLSID& out) {
  // CLSIDFromString also looks up program names, so the length and brace check admits only the
  // 38-character form.
  if (text.size() != 38 || text.front() != '{' || text.back() != '}') return false;
  return SUCCEEDED(CLSIDFromString(fx::com::Widen(text).c_str(), &out));
}

// Whitespace may stand anywhere, even within a pair: "0a F F" gives 10 and 255. An odd number of
// digits fails with out empty, while a bad digit fails with the bytes before it left in out. Empty
// text succeeds with no bytes.
bool ParseHex(const std::string& hex, std::vector<uint8_t>& out) {
  out.clear();
  std::string digits;
  for (char c : hex)
    if (!std::isspace(static_cast<unsigned char>(c))) digits += c;
  if (digits.size() % 2) return false;
  for (size_t i = 0; i < digits.size(); i += 2) {
    int v = 0;
    for (size_t k = i; k < i + 2; ++k) {
      const int c = std::tolower(static_cast<unsigned char>(digits[k]));
      if (c >= '0' && c <= '9') v = v * 16 + (c - '0');
      else if (c >= 'a' && c <= 'f') v = v * 16 + (c - 'a' + 10);
      else return false;
    }
    out.push_back(static_cast<uint8_t>(v));
  }
  return true;
}

namespace {

// Every coclass of the library registered for this very file.
bool RegisteredHere(ITypeLib* lib, const std::string& path) {
  const UINT n = lib->GetTypeInfoCount();
  bool any = false;
  for (UINT i = 0; i < n; ++i) {
    TYPEKIND kind;
    if (FAILED(lib->GetTypeInfoType(i, &kind)) || kind != TKIND_COCLASS) continue;
    ComPtr<ITypeInfo> info;
    TYPEATTR* attr = nullptr;
    if (FAILED(lib->GetTypeInfo(i, &info)) || FAILED(info->GetTypeAttr(&attr))) return false;
    const CLSID clsid = attr->guid;
    info->ReleaseTypeAttr(attr);
    std::string server;
    // The comparison ignores case but works on the text of the paths, so another spelling of the
    // same file counts as a different server.
    if (!fx::com::ReadRegistryString(HKEY_CLASSES_ROOT, "CLSID\\" + ClsidText(clsid) + "\\InprocServer32", "", server) ||
        lstrcmpiW(fx::com::Widen(server).c_str(), fx::com::Widen(path).c_str()) != 0)
      return false;
    any = true;
  }
  return any;
}

}  // namespace

bool EffectClasses(const std::string& path, std::vector<EffectClass>& out, std::string& error) {
  out.clear();
  ComPtr<ITypeLib> lib;
  // REGKIND_NONE loads the library without registering it, so the check below sees the registry as
  // it was.
  if (FAILED(LoadTypeLibEx(fx::com::Widen(path).c_str(), REGKIND_NONE, &lib))) {
    error = "no type library in " + path;
    return false;
  }
  // Registering again rewrites the class keys; a module already registered here is left alone.
  // Hosts started side by side in one prefix check and register one at a time.
  HANDLE lock = CreateMutexW(nullptr, FALSE, L"Local\\fxhost-registration");
  // The wait is longer than the 120 seconds RunRegsvr32 allows one run, so a host waiting behind a
  // single registration does not give up first.
  if (lock != nullptr) WaitForSingleObject(lock, 180000);
  // The check runs under the lock as well: a host that waited finds the finished registration and
  // skips its own.
  const bool registered = RegisteredHere(lib.get(), path) || RunRegsvr32(path, false, error);
  if (lock != nullptr) {
    ReleaseMutex(lock);
    CloseHandle(lock);
  }
  if (!registered) return false;
  const UINT n = lib->GetTypeInfoCount();
  for (UINT i = 0; i < n; ++i) {
    TYPEKIND kind;
    if (FAILED(lib->GetTypeInfoType(i, &kind)) || kind != TKIND_COCLASS) continue;
    ComPtr<ITypeInfo> info;
    TYPEATTR* attr = nullptr;
    if (FAILED(lib->GetTypeInfo(i, &info)) || FAILED(info->GetTypeAttr(&attr))) continue;
    const CLSID clsid = attr->guid;
    info->ReleaseTypeAttr(attr);
    ComPtr<IDXTransform> t;
    // Creating the object is the test for an effect: a coclass that cannot be created or does not
    // answer IDXTransform, such as a property page, is left out without an error.
    if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IDXTransform),
                                reinterpret_cast<void**>(&t))))
      continue;
    EffectClass e{clsid, {}};
    // The default value of the class key is preferred; the type library's own name is the
    // fallback.
    if (!fx::com::ReadRegistryString(HKEY_CLASSES_ROOT, "CLSID\\" + ClsidText(clsid), "", e.name)) {
      BSTR name = nullptr;
      if (SUCCEEDED(info->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr)) && name)
        e.name = fx::com::Narrow(name);
      // The caller owns the returned string; SysFreeString accepts null, so the failed case needs
      // no branch.
      SysFreeString(name);
    }
    out.push_back(std::move(e));
  }
  if (out.empty()) {
    error = "no effect class in " + path;
    return false;
  }
  return true;
}

// TRUE ties the memory to the stream, so the caller's Release frees both. Null means the stream
// could not be created.
IStream* StreamOf(const std::vector<uint8_t>& bytes) {
  IStream* s = nullptr;
  if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &s))) return nullptr;
  ULONG put = 0;
  if (!bytes.empty()) s->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &put);
  LARGE_INTEGER zero{};
  // Writing leaves the position at the end, where a following Load would find nothing to read.
  s->Seek(zero, STREAM_SEEK_SET, nullptr);
  return s;
}

std::vector<uint8_t> BytesOf(IStream* s) {
  STATSTG st{};
  // More than 16,777,216 bytes (1 << 24) yields an empty result, the same as a failed Stat.
  if (FAILED(s->Stat(&st, STATFLAG_NONAME)) || st.cbSize.QuadPart > (1u << 24)) return {};
  std::vector<uint8_t> out(static_cast<size_t>(st.cbSize.QuadPart));
  LARGE_INTEGER zero{};
  s->Seek(zero, STREAM_SEEK_SET, nullptr);
  ULONG got = 0;
  if (!out.empty()) s->Read(out.data(), static_cast<ULONG>(out.size()), &got);
  // Keeps just the bytes actually read when Read delivers fewer than Stat announced.
  out.resize(got);
  return out;
}

// IDXTransform is required; the effect, preset and automation interfaces are optional, and their
// members are tested for null by the methods that use them. On failure the host is left empty and
// the error carries the code, for instance "(0x80004002)" for an object without IDXTransform.
bool TransformHost::Create(const CLSID& clsid, std::string& error) {
  Release();
  HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&object_));
  if (SUCCEEDED(hr)) hr = object_.As(transform_);
  if (FAILED(hr)) {
    char text[80];
    std::snprintf(text, sizeof text, " (0x%08lx)", static_cast<unsigned long>(hr));
    error = "cannot create " + ClsidText(clsid) + text;
    Release();
    return false;
  }
  object_.As(effect_);
  object_.As(presets_);
  object_.As(automation_);
  ComPtr<IPersistStreamInit> persist;
  // Puts the object into its default state, so it can render before SetRecord has supplied a
  // record.
  if (SUCCEEDED(object_.As(persist))) persist->InitNew();
  return true;
}

// The specific interfaces go first and the IUnknown last, so the host's base reference outlasts
// the others.
void TransformHost::Release() {
  automation_.Reset();
  presets_.Reset();
  effect_.Reset();
  transform_.Reset();
  object_.Reset();
}

int TransformHost::InputCount() const {
  ComPtr<ISfVideoPluginExtension> ext;
  PluginInfoBlock info;
  if (!object_ || FAILED(object_.As(ext)) ||
      FAILED(ext->GetPluginInfo(reinterpret_cast<BYTE*>(&info), sizeof info)))
    return 1;
  // Only 0, 1 and 2 are believed: a block that says 5 or -1 counts as one input, like a plug-in
  // without the extension.
  return info.requiredInputs >= 0 && info.requiredInputs <= 2 ? info.requiredInputs : 1;
}

bool TransformHost::PageClass(CLSID& out) const {
  ComPtr<ISpecifyPropertyPages> pages;
  CAUUID ids{};
  if (!object_ || FAILED(object_.As(pages)) || FAILED(pages->GetPages(&ids))) return false;
  const bool any = ids.cElems > 0 && ids.pElems;
  if (any) out = ids.pElems[0];
  // GetPages hands over an array that the caller must free, whether or not it held an entry; just
  // the first page is used.
  CoTaskMemFree(ids.pElems);
  return any;
}

std::vector<std::wstring> TransformHost::PresetNames() const {
  std::vector<std::wstring> names;
  LONG count = 0;
  if (!presets_ || FAILED(presets_->GetPresetCount(&count))) return names;
  for (LONG i = 0; i < count && i < 1000; ++i) {
    WCHAR name[256] = {};
    // The name is added whatever this call returns, so positions in the list stay equal to the
    // indexes ApplyPreset takes. The cap of 1000 bounds the loop against an absurd count.
    presets_->GetPresetName(i, name, 256);
    names.emplace_back(name);
  }
  return names;
}

HRESULT TransformHost::SetRecord(const std::vector<uint8_t>& bytes) {
  ComPtr<IPersistStreamInit> persist;
  if (!object_ || FAILED(object_.As(persist))) return E_NOINTERFACE;
  IStream* s = StreamOf(bytes);
  if (!s) return E_OUTOFMEMORY;
  const HRESULT hr = persist->Load(s);
  s->Release();
  return hr;
}

HRESULT TransformHost::GetRecord(std::vector<uint8_t>& bytes) const {
  ComPtr<IPersistStreamInit> persist;
  if (!object_ || FAILED(object_.As(persist))) return E_NOINTERFACE;
  IStream* s = StreamOf({});
  if (!s) return E_OUTOFMEMORY;
  // FALSE leaves the object's changed flag alone, so reading a record does not mark it as saved.
  // bytes is replaced even when Save fails, so check the result before using it.
  const HRESULT hr = persist->Save(s, FALSE);
  bytes = BytesOf(s);
  s->Release();
  return hr;
}

HRESULT TransformHost::SetKeys(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, double fraction) {
  if (!automation_) return E_NOINTERFACE;
  IStream* sa = StreamOf(a);
  IStream* sb = StreamOf(b);
  HRESULT hr = sa && sb ? automation_->SetKeyPair(sa, sb) : E_OUTOFMEMORY;
  if (sa) sa->Release();
  if (sb) sb->Release();
  // The fraction refers to the key pair, so it follows it, and animation is switched on last; the
  // first failure stops the sequence and is returned.
  if (SUCCEEDED(hr)) hr = automation_->SetKeyFraction(fraction);
  if (SUCCEEDED(hr)) hr = automation_->SetAnimated(TRUE);
  return hr;
}

HRESULT TransformHost::Render(const std::vector<const Picture*>& inputs, int width, int height,
                              const SurfaceOptions& options, Picture& out, const Picture* start) {
  if (!transform_) return E_UNEXPECTED;
  std::vector<MemorySurface*> surfaces;
  std::vector<IUnknown*> ins;
  HRESULT hr = S_OK;
  for (const Picture* p : inputs) {
    MemorySurface* s = MemorySurface::Create(width, height, options);
    if (!s) {
      hr = E_OUTOFMEMORY;
      break;
    }
    s->Write(*p);
    surfaces.push_back(s);
    ins.push_back(static_cast<IDXSurface*>(s));
  }
  SurfaceOptions out_options = options;
  // An error that options asks surfaces to report on locking stays with the inputs; the output is
  // created without it.
  out_options.lock_error = S_OK;
  MemorySurface* output = SUCCEEDED(hr) ? MemorySurface::Create(width, height, out_options) : nullptr;
  if (SUCCEEDED(hr) && !output) hr = E_OUTOFMEMORY;
  if (SUCCEEDED(hr) && start) output->Write(*start);
  if (SUCCEEDED(hr)) {
    IUnknown* outs[] = {static_cast<IDXSurface*>(output)};
    hr = transform_->Setup(ins.empty() ? nullptr : ins.data(), static_cast<ULONG>(ins.size()), outs, 1, 0);
  }
  if (SUCCEEDED(hr)) hr = transform_->Execute(nullptr, nullptr, nullptr);
  if (SUCCEEDED(hr)) out = output->Read();
  // Runs after failures too: an empty Setup makes the transform let go of the surfaces before they
  // are released below. Its result is ignored so that hr still tells how the frame went.
  transform_->Setup(nullptr, 0, nullptr, 0, 0);
  if (output) static_cast<IDXSurface*>(output)->Release();
  for (MemorySurface* s : surfaces) static_cast<IDXSurface*>(s)->Release();
  return hr;
}

}  // namespace fxhost
