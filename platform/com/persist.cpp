/*
 * Saves or loads an object through one exclusively opened stream inside a storage; saving replaces
 * any earlier stream of that name.
 */
#include "platform/com/persist.h"

namespace fx::com {

HRESULT StoragePersist(IPersistStreamInit* object, IStorage* storage, bool save) {
  if (!storage) return E_POINTER;
  IStream* stream = nullptr;
  const DWORD mode = STGM_DIRECT | STGM_SHARE_EXCLUSIVE | (save ? STGM_CREATE | STGM_READWRITE : STGM_READ);
  HRESULT hr = save ? storage->CreateStream(L"Contents", mode, 0, 0, &stream)
                    : storage->OpenStream(L"Contents", nullptr, mode, 0, &stream);
  if (FAILED(hr)) return hr;
  // TRUE asks the object to clear its dirty flag after saving.
  hr = save ? object->Save(stream, TRUE) : object->Load(stream);
  stream->Release();
  return hr;
}

}  // namespace fx::com
