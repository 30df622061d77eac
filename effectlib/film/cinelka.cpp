#include "effectlib/film/cinelka.h"

#include <new>

#include "effectlib/film/filters.h"
#include "effectlib/framework/library_services.h"

namespace effectlib::cinelka {

namespace {

using Factory = IVideoEffect* (*)();

// Index -> class; each class's table gives its display name.
constexpr Factory kFactory[kEffectCount] = {
    CFilmProjector::Create,  // 0 "Film Camera", film_projector.cpp
    CFilmColor::Create,      // 1 "Film Color Grading", film_color.cpp
    CFilmDamage::Create,     // 2 "Old Film", film_damage.cpp
    CFilmExpress::Create,    // 3 "Special Film", film_express.cpp
    CFilmLook::Create,       // 4 "Film Pro", film_look.cpp
};

}  // namespace

CRsOstranyLib::CRsOstranyLib() {
  LibraryServices::Instance().Initialize(LibraryModule(), this, "Cinelka.chm");
  StartLibrary();
}

ULONG CRsOstranyLib::Release() {
  const int32_t left = count_.Decrement();
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

IVideoEffect* CRsOstranyLib::CreateEffect(int index) {
  if (static_cast<unsigned>(index) >= static_cast<unsigned>(kEffectCount)) return nullptr;
  return kFactory[index]();
}

intptr_t CRsOstranyLib::ShowHelp(HWND parent, int context_id) {
  return LibraryServices::Instance().ShowHelp(parent, context_id);
}

IEffectLibrary* NewLibrary() { return new (std::nothrow) CRsOstranyLib; }

}  // namespace effectlib::cinelka
