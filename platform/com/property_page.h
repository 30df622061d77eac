// Property pages on dialog templates.
//
// CDialogImpl<T>: a modeless dialog from template T::IDD of the module;
// messages go to T::ProcessWindowMessage(hwnd, msg, wParam, lParam, result),
// which answers TRUE when it handled the message.
//
// IPropertyPageImpl<T>: IPropertyPage over that dialog. T supplies the
// string ids kTitleId, kHelpFileId and kDocStringId; SetObjects keeps the
// first object (m_pObject); Apply is T's to override.
#pragma once

#include <windows.h>
#include <ocidl.h>
#include <olectl.h>

#include <string>

#include "platform/com/com.h"

namespace fx::com {

template <class T>
class CDialogImpl {
 public:
  HWND m_hWnd = nullptr;

  HWND Create(HWND parent) {
    return CreateDialogParamW(ThisModule().GetResourceInstance(), MAKEINTRESOURCEW(T::IDD), parent, &DialogProc,
                              reinterpret_cast<LPARAM>(this));
  }
  BOOL DestroyWindow() {
    if (!m_hWnd) return FALSE;
    return ::DestroyWindow(m_hWnd);
  }
  BOOL IsWindow() const { return m_hWnd && ::IsWindow(m_hWnd); }

 protected:
  CDialogImpl() = default;
  ~CDialogImpl() { DestroyWindow(); }

 private:
  static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    CDialogImpl* self = nullptr;
    if (msg == WM_INITDIALOG) {
      self = reinterpret_cast<CDialogImpl*>(lp);
      SetWindowLongPtrW(hwnd, DWLP_USER, reinterpret_cast<LONG_PTR>(self));
      self->m_hWnd = hwnd;
    } else {
      self = reinterpret_cast<CDialogImpl*>(GetWindowLongPtrW(hwnd, DWLP_USER));
    }
    if (!self) return FALSE;
    LRESULT result = 0;
    const BOOL handled = static_cast<T*>(self)->ProcessWindowMessage(hwnd, msg, wp, lp, result);
    if (msg == WM_NCDESTROY) {
      SetWindowLongPtrW(hwnd, DWLP_USER, 0);
      self->m_hWnd = nullptr;
    }
    if (!handled) return FALSE;
    if (msg == WM_INITDIALOG) return static_cast<INT_PTR>(result);
    SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, result);
    return TRUE;
  }
};

// A string of the module's table, or empty.
std::wstring LoadModuleString(UINT id);
// A CoTaskMem copy of a string (null when empty).
LPOLESTR TaskString(const std::wstring& s);
// The size in pixels of a dialog template of the module.
SIZE DialogSize(UINT id);
// WM_STYLECHANGING of the extended style: adds WS_EX_CONTROLPARENT, so the
// frame's tab order enters the page.
bool AddControlParent(UINT msg, WPARAM wp, LPARAM lp);

template <class T>
class IPropertyPageImpl : public IPropertyPage {
 public:
  STDMETHOD(SetPageSite)(IPropertyPageSite* site) override {
    if (site && m_pPageSite) return E_UNEXPECTED;
    if (m_pPageSite) m_pPageSite->Release();
    m_pPageSite = site;
    if (site) site->AddRef();
    return S_OK;
  }
  STDMETHOD(Activate)(HWND parent, LPCRECT rect, BOOL) override {
    if (!rect) return E_POINTER;
    T* self = static_cast<T*>(this);
    if (!self->m_hWnd && !self->Create(parent)) return E_FAIL;
    MoveWindow(self->m_hWnd, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, FALSE);
    return S_OK;
  }
  STDMETHOD(Deactivate)() override {
    static_cast<T*>(this)->DestroyWindow();
    return S_OK;
  }
  STDMETHOD(GetPageInfo)(PROPPAGEINFO* info) override {
    if (!info) return E_POINTER;
    info->cb = sizeof(PROPPAGEINFO);
    info->pszTitle = TaskString(LoadModuleString(T::kTitleId));
    info->size = DialogSize(T::IDD);
    info->pszDocString = TaskString(LoadModuleString(T::kDocStringId));
    info->pszHelpFile = TaskString(LoadModuleString(T::kHelpFileId));
    info->dwHelpContext = 0;
    return S_OK;
  }
  STDMETHOD(SetObjects)(ULONG count, IUnknown** objects) override {
    if (count && !objects) return E_POINTER;
    if (m_pObject) m_pObject->Release();
    m_pObject = count ? objects[0] : nullptr;
    if (m_pObject) m_pObject->AddRef();
    return S_OK;
  }
  STDMETHOD(Show)(UINT cmd) override {
    HWND h = static_cast<T*>(this)->m_hWnd;
    if (!h) return E_UNEXPECTED;
    ShowWindow(h, static_cast<int>(cmd));
    return S_OK;
  }
  STDMETHOD(Move)(LPCRECT rect) override {
    HWND h = static_cast<T*>(this)->m_hWnd;
    if (!rect) return E_POINTER;
    if (!h) return E_UNEXPECTED;
    MoveWindow(h, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, TRUE);
    return S_OK;
  }
  STDMETHOD(IsPageDirty)() override { return m_bDirty ? S_OK : S_FALSE; }
  STDMETHOD(Apply)() override {
    m_bDirty = FALSE;
    return S_OK;
  }
  // The frame uses the help file of the page information.
  STDMETHOD(Help)(LPCOLESTR) override { return E_NOTIMPL; }
  STDMETHOD(TranslateAccelerator)(MSG* msg) override {
    HWND h = static_cast<T*>(this)->m_hWnd;
    if (!msg) return E_POINTER;
    return h && IsDialogMessageW(h, msg) ? S_OK : S_FALSE;
  }

  void SetDirty(BOOL dirty) {
    m_bDirty = dirty;
    if (dirty && m_pPageSite) m_pPageSite->OnStatusChange(PROPPAGESTATUS_DIRTY | PROPPAGESTATUS_VALIDATE);
  }

 protected:
  IPropertyPageImpl() = default;
  ~IPropertyPageImpl() {
    if (m_pObject) m_pObject->Release();
    if (m_pPageSite) m_pPageSite->Release();
  }

  IPropertyPageSite* m_pPageSite = nullptr;
  IUnknown* m_pObject = nullptr;
  BOOL m_bDirty = FALSE;
};

}  // namespace fx::com
