#pragma once
// CKTPMarkupContext: the host-side object every markup tree belongs to.
//
// One context serves one host window (a tooltip, a label, a themed button, a
// theme part, an image). Every markup object created for the host is created
// through the context and holds one reference of it; the host holds one more.
// The context owns what the elements of a tree share: the default font and
// text colour, the smoothing defaults handed to each drawing context, the
// host's DPI scaling, the shared fonts, the image manager, the root of the
// static-extension tree and the input state (which element is hovered,
// captured, and which root the mouse is over). It turns invalidation into
// repaints of the host window.
//
// It caches the pictures its image elements load (LoadImage), per source,
// size, back end and element.
//
// It routes the host's mouse messages into the tree (OnWndMsg, in
// KTPMarkupContextInput.cpp) and answers the tooltip controller from the
// elements' ToolTip values; it owns the keyboard navigation, the delegates
// that handler names in markup resolve to (KTPMarkupContextDelegates.cpp),
// and the scripts of the tree last built: the engine, its site, the code
// and the "MarkupContext" object scripts see (KTPMarkupContextScript.cpp,
// KTPMarkupContextScriptItems.cpp).
//
// A context belongs to the thread of its host window; only its reference
// count is interlocked (objects may be released wherever their last holder
// drops them). It is not a markup object and has no base class.

#include <windows.h>
#include <activscp.h>
#include <commctrl.h>

#include "platform/platform.h"
#include "toolkit/markup/context/KTPMarkupWork.h"
#include "toolkit/markup/script/KTPActiveScriptSecurity.h"

class CKTPActiveScriptEngine;
class CKTPActiveScriptStdRuntime;
class CKTPDpi;
class CKTPImageManager;
class CKTPMarkupBuilder;
class CKTPMarkupContextInternalDispatch;
class CKTPMarkupPictureDocument;
class CKTPMarkupDelegate;
class CKTPMarkupDelegateMap;
class CKTPMarkupDeviceContext;
class CKTPMarkupDeviceDependentImage;
class CKTPMarkupDrawingContext;
class CKTPMarkupFont;
class CKTPMarkupInputElement;
class CKTPMarkupKeyboardNavigation;
class CKTPMarkupObject;
class CKTPMarkupStaticExtension;
class CKTPMarkupType;
struct IKTPMarkupDeviceDependentImageSite;

// Sent to the host window when updates are unfrozen: lParam is the RECT to
// repaint, or NULL for the whole window. A host that answers non-zero has
// repainted by itself; on 0 the context invalidates and updates the window.
constexpr UINT KTP_WM_MARKUPUPDATEHOST = 0x2A5C;

class CKTPMarkupContext {
 public:
  // Registers every markup class (once per process) before anything is made
  // in the context. One reference, owned by the creator.
  CKTPMarkupContext();
  CKTPMarkupContext(const CKTPMarkupContext&) = delete;
  CKTPMarkupContext& operator=(const CKTPMarkupContext&) = delete;

  LONG AddRef();
  // At zero the context deletes itself.
  LONG Release();

  // ---- the host ----
  // The client rectangle is what a whole-host repaint covers; none (or an
  // empty one) means the whole window.
  void SetHostWindow(HWND hWnd, LPCRECT lpClientRect = nullptr);
  HWND GetHostWindow() const { return m_hWnd; }
  const RECT& GetClientRect() const { return m_rcClient; }

  // ---- what text and drawing start from ----
  // The system's message font in the resources' character set, with width,
  // escapement, orientation, weight, italic, underline and strike-out 0.
  const LOGFONTW& GetDefaultFont() const { return m_lfDefault; }
  void SetDefaultFont(const LOGFONTW& lf) { m_lfDefault = lf; }
  COLORREF GetDefaultTextColor() const { return m_clrDefaultText; }
  void SetDefaultTextColor(COLORREF clr) { m_clrDefaultText = clr; }
  // Handed to the device back end whenever a drawing context is set up.
  int GetDefaultSmoothingMode() const { return m_nDefaultSmoothingMode; }
  void SetDefaultSmoothingMode(int nMode) { m_nDefaultSmoothingMode = nMode; }
  BOOL GetDefaultTextSmoothing() const { return m_bDefaultTextSmoothing; }
  void SetDefaultTextSmoothing(BOOL bSmoothing) { m_bDefaultTextSmoothing = bSmoothing; }
  // Whether a drawing context may take the GDI+ back end (TRUE at first).
  BOOL IsGdiPlusEnabled() const { return m_bGdiPlusEnabled; }
  void EnableGdiPlus(BOOL bEnable) { m_bGdiPlusEnabled = bEnable; }

  // ---- scaling from 96 DPI ----
  // Replaces the DPI scaler: a new one for the window when enabled, none
  // (no scaling) otherwise.
  void EnableDpiScaling(BOOL bEnable, HWND hWnd);
  // NULL without scaling.
  CKTPDpi* GetDpi() const { return m_pDpi; }
  int ScaleX(int nValue) const;
  float ScaleX(float fValue) const;
  double ScaleX(double dValue) const;
  int ScaleY(int nValue) const;
  float ScaleY(float fValue) const;
  double ScaleY(double dValue) const;
  SIZE ScaleSize(SIZE sz) const;

  // ---- objects ----
  // A new object of the type (one reference) holding this context; NULL for
  // a NULL type.
  CKTPMarkupObject* CreateMarkupObject(const CKTPMarkupType* pType);
  // Called by an object of this context when its last reference goes: the
  // context forgets it as hovered or captured element (ending the mouse
  // capture) and as mouse root, and drops the reference the object held.
  void OnObjectReleased(CKTPMarkupObject* pObject);

  // ---- fonts ----
  // The context's font for the LOGFONT's identity (KTPMarkupIsSameLogFont),
  // with one new reference for the caller; made on the first request. A
  // font whose GDI font could not be made is not handed out again: the next
  // request makes a new one. Found through a hash of the identity, so the
  // cost of a request does not grow with the number of fonts.
  CKTPMarkupFont* GetFont(const LOGFONTW& lf);
  // How many fonts the chain holds.
  int GetFontCount() const;

  // ---- images ----
  // The context's own image manager, else the process-wide one.
  CKTPImageManager* GetImageManager() const;
  // Adds a reference to the new manager and drops the old one; NULL goes
  // back to the process-wide manager.
  void SetImageManager(CKTPImageManager* pImageManager);
  // The image manager's mask colour, RGB(0, 255, 0) when it has none.
  COLORREF GetMaskColor() const;

  // ---- the image cache ----
  // The picture of the source (matched letter for letter) at the size, for
  // the drawing back end of pDC and the site, with one new reference for
  // the caller: the cached one when source, size, back end and site all
  // match, else a new image of the back end's kind loaded now and cached.
  // NULL when the source gives no picture (nothing is cached then). A site
  // keeps at most kMaxImagesPerSource sizes of one source: loading another
  // lets the cache's oldest go, so an element resized again and again does
  // not pile up pictures.
  static constexpr int kMaxImagesPerSource = 8;
  CKTPMarkupDeviceDependentImage* LoadImage(LPCWSTR lpszSource, int nWidth, int nHeight,
                                            CKTPMarkupDeviceContext* pDeviceContext,
                                            IKTPMarkupDeviceDependentImageSite* pSite);
  // Lets go of every cached picture.
  void ClearImageCache();
  // Lets go of the pictures cached for the site alone (its element goes);
  // what other elements loaded stays, decoded.
  void ReleaseImages(IKTPMarkupDeviceDependentImageSite* pSite);
  // How many pictures the cache holds.
  int GetCachedImageCount() const;
  // The markup and SVG documents the cache's pictures show, one per source
  // and kind (bMarkup), whichever element and size shows it: the one kept
  // for the source (borrowed; its handle empty when the source gave none),
  // or NULL. Keeping adds the cache's reference; both go with the cache.
  CKTPMarkupPictureDocument* FindPictureDocument(LPCWSTR lpszSource, BOOL bMarkup) const;
  void KeepPictureDocument(LPCWSTR lpszSource, BOOL bMarkup, CKTPMarkupPictureDocument* pDocument);

  // The most markup objects that may live in this context at once (with
  // its holders); CreateMarkupObject makes none beyond it. 0 (the default)
  // sets no limit. A picture's tree is held to its share of the image cap
  // so.
  void SetMarkupObjectLimit(LONG nLimit) { m_nMarkupObjectLimit = nLimit; }

  // ---- measuring outside a paint ----
  // A drawing context over a memory DC of the context's own, for the
  // measures invalidation and a first arrange run outside a paint: made on
  // first use and kept (a memory DC per measure would cost more than the
  // measure), let go by ResetState. Owned by the context; callers leave no
  // state on it beyond the font they select for text.
  CKTPMarkupDrawingContext* GetMeasuringContext();

  // ---- repainting the host ----
  // The element's area, now: where a visual is and where it was when last
  // repainted (CKTPMarkupVisual::GetUpdateRect), in host coordinates.
  // Nothing while updates are frozen, without a live host, or for an
  // object that is no visual.
  virtual void InvalidateElement(CKTPMarkupObject* pElement);
  // The whole host, now; nothing while updates are frozen.
  virtual void InvalidateAll();
  // A visual's bounding rectangle moved by its own and every visual
  // ancestor's offset: its area in the host's client coordinates. Empty
  // for NULL and for an object that is no visual.
  RECT GetClientBoundingRect(const CKTPMarkupObject* pElement) const;
  // Updates stay frozen while the count is positive. The unfreeze that takes
  // the count from 1 to 0 asks the host to repaint all of itself
  // (KTP_WM_MARKUPUPDATEHOST), whatever was invalidated meanwhile; one at 0
  // or below does nothing.
  void FreezeUpdates();
  void UnfreezeUpdates();
  int GetFreezeCount() const { return m_nFreezeCount; }

  // ---- the work done ----
  // What this context's trees have done so far (KTPMarkupWork.h); the
  // elements, drawing contexts and back ends of its trees add to it.
  KTPMARKUPWORK& GetWork() { return m_work; }
  const KTPMARKUPWORK& GetWork() const { return m_work; }

  // ---- input state (plain pointers, kept valid by OnObjectReleased) ----
  CKTPMarkupInputElement* GetHoveredElement() const { return m_pHoveredElement; }
  void SetHoveredElement(CKTPMarkupInputElement* pElement) { m_pHoveredElement = pElement; }
  CKTPMarkupInputElement* GetMouseRoot() const { return m_pMouseRoot; }
  void SetMouseRoot(CKTPMarkupInputElement* pRoot) { m_pMouseRoot = pRoot; }
  CKTPMarkupInputElement* GetCapturedElement() const { return m_pCapturedElement; }
  // Captures the mouse for the host window on the element's behalf; nothing
  // when the element already holds the capture.
  void SetCapture(CKTPMarkupInputElement* pElement);
  // Forgets the captured element and ends the system capture when the host
  // window holds it.
  void ReleaseCapture();

  // ---- input routing ----
  // The host window's messages for the tree whose root is given (NULL: the
  // host shows no tree now, which ends the hovering once). Mouse moves
  // keep the hovered element and raise MouseEnter, MouseLeave and MouseMove
  // over its chain (the element and its input-element ancestors, innermost
  // first); buttons go to the captured element's chain, else the hovered
  // one's; the wheel and the cursor query ask the chain's class handlers;
  // mouse messages feed the tooltip controller; focus and key-down go to
  // the keyboard navigation. TRUE when the tree handled the message (with
  // *pResult set where the message needs it). Nothing happens without a
  // host window. Called from window procedures: nothing a handler raises
  // leaves it (the message then counts as not handled), and a handler may
  // let the tree, or the last reference of the context, go.
  class CInputElementCollection;
  class CTooltipContext;
  virtual BOOL OnWndMsg(CKTPMarkupInputElement* pRoot, UINT message, WPARAM wParam, LPARAM lParam,
                        LRESULT* pResult);
  // The element under (x, y) becomes the hovered one (within the captured
  // element only, while one holds the capture); then MouseMove.
  void HandleMouseMove(CKTPMarkupInputElement* pRoot, int x, int y);
  // MouseLeave for the elements the mouse left and MouseEnter for those it
  // entered (their common ancestors hear neither), innermost first, until a
  // handler marks the event handled.
  void HandleMouseEnterLeave(CKTPMarkupInputElement* pElement, int x, int y);
  // A button message over the captured or hovered element's chain; TRUE
  // when an element handled it. A double click counts as a press.
  BOOL HandleMouseButton(UINT message, WPARAM wParam, LPARAM lParam);
  // Sets the cursor the hovered element's chain answers with; FALSE when
  // none answers with a cursor.
  BOOL HandleSetCursor();
  // The tool of the hovered element: the innermost element of its chain
  // whose ToolTip is a string (an empty one too). Its address is the tool
  // id, its area the tool's rectangle; -1 when there is none.
  INT_PTR OnToolHitTest(TOOLINFOW* pInfo);
  // The tooltip controller (the markup tip window), made on first use;
  // NULL while the toolkit is not running.
  CTooltipContext* GetToolTipContext();
  // Owned by the context; never NULL.
  CKTPMarkupKeyboardNavigation* GetKeyboardNavigation() const { return m_pKeyboardNavigation; }
  // ---- delegates and script items ----
  // The delegate of a handler name written in markup (no reference added):
  // what SetMethod bound to the name, else the name's auto delegate (made on
  // first use), which calls the method of that name of the default handler.
  // Names match exactly. NULL only without a delegate map (after the
  // context's destruction began).
  CKTPMarkupDelegate* GetDelegate(LPCWSTR lpszName);
  // The handler names and the default handler, made on first use; they
  // live as long as the context, across every build in it.
  CKTPMarkupDelegateMap* GetDelegateMap();
  // ---- what scripts may do ----
  // Scripts run only where the host allowed them: off in a new context, so
  // markup read from a style, a theme archive, a skin, a tooltip or a
  // picture runs no script, and a script element in it is a load error.
  void EnableScripts(BOOL bEnable) { m_bScriptsEnabled = bEnable; }
  BOOL AreScriptsEnabled() const { return m_bScriptsEnabled; }
  // The load error of a script where scripts are not enabled; nothing
  // where they are.
  void CheckScriptsEnabled(CKTPMarkupBuilder* pBuilder) const;
  // Where scripts run, they create or get objects ("new ActiveXObject",
  // "CreateObject", "GetObject") only of the classes the host allowed here:
  // none in a new context. Holds for the engine running now too.
  void AllowScriptObjectClass(REFCLSID clsid);
  const CKTPActiveScriptObjectPolicy& GetScriptObjectPolicy() const { return m_scriptObjectPolicy; }

  // A script element's code for the tree being built. The first one makes
  // the context's engine for its language, with the standard functions and
  // the script items as globals; a later one naming another language (exact
  // case) is a load error, and so is any script where scripts are not
  // enabled. NULL code counts as an empty script.
  void AddScriptCode(CKTPMarkupBuilder* pBuilder, LPCWSTR lpszLanguage, LPCWSTR lpszCode, LPCWSTR lpszRequires);
  // Once the tree is built: every object of it with a Name becomes a
  // script global of that name (depth first, parents before children).
  // Nothing without an engine.
  void RegisterNamedElements(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pRoot);
  // Then the code runs, in the order it came, and the engine stays connected
  // for the scripts' handlers and timeouts. A script that does not parse or
  // start is a load error with the engine's text.
  void RunScripts(CKTPMarkupBuilder* pBuilder);
  // The names the context itself offers scripts ("MarkupContext"); the
  // objects come from GetScriptItem.
  virtual void GetScriptItemNames(CStringList& names);

  // ---- letting go ----
  // Lets every cached picture go, forgets the input state (ending a
  // capture) and lets every font go: the
  // chain is emptied and each font detached before its reference is
  // dropped, so fonts still held elsewhere live on without a context.
  void ResetState();
  // What a parsed tree left behind, before the host's last release:
  // ResetState, then the static-extension tree and the own image manager.
  void Cleanup();

  // The root of the static-extension tree ("SystemColors", "AmbientColors"
  // and what themes add), made on first use; owned by the context until
  // Cleanup or its destruction.
  CKTPMarkupStaticExtension* GetExtensionRoot();

  // ---- scripts ----
  // The context's script state: one engine (made by the first script of a
  // build), the code collected while the tree is built, the language the
  // engine was made for and the runtime of global functions. The site below
  // is what the engine reports to.
  //
  // One script text to run (NULL when the script had none).
  struct CCodeChunk {
    explicit CCodeChunk(BSTR bstr) : bstrCode(bstr) {}
    ~CCodeChunk() { ::SysFreeString(bstrCode); }
    CCodeChunk(const CCodeChunk&) = delete;
    CCodeChunk& operator=(const CCodeChunk&) = delete;
    BSTR bstrCode;
  };
  // The engine's questions about named items go here: the runtime
  // ("__KTPActiveScriptStdRuntime", made on first use), then GetScriptItem,
  // then the objects added to the engine as named items. It counts on the
  // context's own reference count.
  class XActiveScriptSite : public IActiveScriptSite {
   public:
    explicit XActiveScriptSite(CKTPMarkupContext* pContext) : m_pContext(pContext) {}
    STDMETHOD(QueryInterface)(REFIID riid, void** ppv) override;
    STDMETHOD_(ULONG, AddRef)() override;
    STDMETHOD_(ULONG, Release)() override;
    STDMETHOD(GetLCID)(LCID* plcid) override;
    STDMETHOD(GetItemInfo)(LPCOLESTR pstrName, DWORD dwReturnMask, IUnknown** ppiunkItem, ITypeInfo** ppti) override;
    STDMETHOD(GetDocVersionString)(BSTR* pbstrVersion) override;
    STDMETHOD(OnScriptTerminate)(const VARIANT* pvarResult, const EXCEPINFO* pexcepinfo) override;
    STDMETHOD(OnStateChange)(SCRIPTSTATE ssScriptState) override;
    STDMETHOD(OnScriptError)(IActiveScriptError* pscripterror) override;
    STDMETHOD(OnEnterScript)() override;
    STDMETHOD(OnLeaveScript)() override;

   private:
    CKTPMarkupContext* m_pContext;
  };
  // The name the runtime of global functions is added to the engine under.
  static constexpr LPCWSTR kStdRuntimeItemName = L"__KTPActiveScriptStdRuntime";

  IActiveScriptSite* GetScriptSite() { return &m_xActiveScriptSite; }
  // NULL until the first script of a build made one.
  CKTPActiveScriptEngine* GetScriptEngine() const { return m_pScriptEngine; }
  // The runtime of global functions, made on first use (with the context's
  // site, not owning it).
  CKTPActiveScriptStdRuntime* GetScriptRuntime();
  // The language the engine was made for; NULL without an engine.
  LPCWSTR GetScriptLanguage() const { return m_pszScriptLanguage; }
  // Makes the engine of the language with the context's site, adds the
  // runtime as a named item whose members are global functions and keeps a
  // copy of the language. A failure resets the script state and is
  // returned; the caller raises it.
  HRESULT CreateScriptEngine(LPCWSTR lpszLanguage);
  // Drops the code, the language, the runtime's timeouts, the engine and
  // the runtime. An engine whose script is running (the reset came from a
  // call of that script) is closed when the script call returns; the next
  // build makes a new one meanwhile.
  void ResetScript();
  // Raises the engine's last script error as a load error: "Script error
  // [0x%08X]: description (at line:position 'line text')", the position and
  // line text as far as the engine gave them; without a recorded error the
  // system's text for hr.
  [[noreturn]] void ThrowScriptError(CKTPMarkupBuilder* pBuilder, HRESULT hr);
  // The object scripts see under a name the context itself offers; one
  // reference in *ppUnknown. E_NOINTERFACE (and NULL) for a name it does not
  // know.
  virtual HRESULT GetScriptItem(LPCWSTR lpszName, IUnknown** ppUnknown);

 protected:
  virtual ~CKTPMarkupContext();

  // Repaints the host: lpRect, or (for NULL or an all-zero rectangle) the
  // client rectangle, or (that all zero too) the whole window. Immediate:
  // InvalidateRect. Requested: the host is asked first
  // (KTP_WM_MARKUPUPDATEHOST) and, when it does not answer non-zero, the
  // window is invalidated and updated at once. Nothing without a live host.
  void InvalidateHost(LPCRECT lpRect, BOOL bImmediate);

 private:
  friend class CKTPMarkupFont;
  struct CFontChain;
  struct CImageCache;

  // A font going away while still in the chain leaves it.
  void ForgetFont(CKTPMarkupFont* pFont);
  void DeleteFontChain();
  // The destructor's part for delegates and script items.
  void DeleteDelegatesAndScriptItems();

  COLORREF m_clrDefaultText = 0;
  LOGFONTW m_lfDefault = {};
  int m_nDefaultSmoothingMode = 0;
  BOOL m_bDefaultTextSmoothing = FALSE;
  CKTPMarkupInputElement* m_pHoveredElement = nullptr;
  CKTPMarkupInputElement* m_pCapturedElement = nullptr;
  CKTPMarkupInputElement* m_pMouseRoot = nullptr;
  CFontChain* m_pFontChain = nullptr;
  volatile LONG m_nRef = 1;
  CKTPImageManager* m_pImageManager = nullptr;
  CKTPMarkupStaticExtension* m_pExtensionRoot = nullptr;
  BOOL m_bGdiPlusEnabled = TRUE;
  CKTPDpi* m_pDpi = nullptr;
  CKTPMarkupDrawingContext* m_pMeasuringContext = nullptr;
  CImageCache* m_pImageCache = nullptr;
  LONG m_nMarkupObjectLimit = 0;
  int m_nFreezeCount = 0;
  HWND m_hWnd = nullptr;
  RECT m_rcClient = {};
  KTPMARKUPWORK m_work = {};
  // ---- scripts ----
  BOOL m_bScriptsEnabled = FALSE;
  CKTPActiveScriptObjectPolicy m_scriptObjectPolicy;
  LPWSTR m_pszScriptLanguage = nullptr;  // heap copy
  CKTPActiveScriptEngine* m_pScriptEngine = nullptr;  // counted
  CList<CCodeChunk*, CCodeChunk*> m_lstCodeChunks{10};
  CKTPActiveScriptStdRuntime* m_pScriptRuntime = nullptr;  // counted
  XActiveScriptSite m_xActiveScriptSite{this};

  // ---- input routing ----
  // Made by the constructor, released by the destructor.
  CKTPMarkupKeyboardNavigation* m_pKeyboardNavigation = nullptr;
  CTooltipContext* m_pToolTipContext = nullptr;
  // OnWndMsg inside its barrier.
  BOOL RouteMessage(CKTPMarkupInputElement* pRoot, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  void ReleaseInputRouting();
  // delegates and script items
  CKTPMarkupDelegateMap* m_pDelegateMap = nullptr;
  CKTPMarkupContextInternalDispatch* m_pInternalDispatch = nullptr;
};

// Installs what the input elements ask of their context (the mouse capture
// so far); the engine's start-up does it before markup is used.
void KTPMarkupInstallContextHooks();
