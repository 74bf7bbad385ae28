// The reader part of the reader script: window.pelto, the object the app drives the reader
// page through. Article HTML is data here. It is parsed inert, cleaned of everything that
// could run or fetch, and only then inserted; the page's content policy admits our own script
// alone, since this page holds the bridge to the app.
(function () {
  'use strict';
  if (document.documentElement.getAttribute('data-page') !== 'reader' || window.pelto)
    return;

  var state = {
    paged: false, page: 1, total: 1, animation: true, touchPaging: false, imageless: false,
    imageServeAddr: '', sourceURL: '', searchID: null, toolbarShown: true, lastScrollY: 0,
    hits: [], currentHit: 0, pendingFinds: [], selectionRange: null, menuMarkUUID: null
  };

  function el(id) { return document.getElementById(id); }
  function callApp(name) {
    var bridge = window.hostbridge;
    if (!bridge || typeof bridge.callHandler !== 'function')
      return Promise.resolve(null);
    return bridge.callHandler.apply(bridge, arguments);
  }
  function setVar(name, value) { document.documentElement.style.setProperty(name, value); }

  // ---- cleaning --------------------------------------------------------------------------
  var DROPPED = 'script,noscript,iframe,frame,frameset,object,embed,applet,form,input,button,textarea,select,' +
      'link,meta,base,style,template,svg script,audio,video,source,track,portal';
  var URL_ATTRS = ['href', 'src', 'action', 'formaction', 'xlink:href', 'poster', 'background', 'data', 'srcset'];

  // A style that could fetch anything: escapes hide "url(" from any test, so they go too.
  function isFetchingStyle(value) {
    return /\\|url|image-set|expression/i.test(String(value));
  }
  function isScriptURL(value) {
    return /^\s*(javascript|vbscript|data:text\/html)/i.test(String(value).replace(/[\u0000-\u001f\s]+/g, ''));
  }
  function absolute(url) {
    try { return new URL(url, state.sourceURL || undefined).href; } catch (e) { return ''; }
  }
  function imageAddress(url) {
    var origin = '';
    try { origin = new URL(state.sourceURL).origin; } catch (e) { origin = ''; }
    var encoded = btoa(encodeURIComponent(url));
    return state.imageServeAddr + encodeURIComponent(encoded) + (origin ? '&origin=' + encodeURIComponent(origin) : '');
  }
  function cleanNode(root) {
    root.querySelectorAll(DROPPED).forEach(function (node) { node.remove(); });
    root.querySelectorAll('*').forEach(function (node) {
      Array.prototype.slice.call(node.attributes).forEach(function (attr) {
        var name = attr.name.toLowerCase();
        // A background attribute is a picture fetched from anywhere, past the server.
        if (name.indexOf('on') === 0 || name === 'background' || name === 'style' && isFetchingStyle(attr.value) ||
            URL_ATTRS.indexOf(name) >= 0 && isScriptURL(attr.value))
          node.removeAttribute(attr.name);
      });
      if (node.tagName === 'A') {
        var raw = node.getAttribute('href');
        // A link relative to the article's address is a link to that site.
        if (raw !== null) node.setAttribute('data-pelto-href', /^\s*#/.test(raw) ? raw : absolute(raw.trim()) || raw);
        node.removeAttribute('target');
      }
    });
    root.querySelectorAll('img').forEach(function (img) {
      var src = img.getAttribute('data-src') || img.getAttribute('data-original') || img.getAttribute('src') || '';
      img.removeAttribute('srcset');
      img.removeAttribute('loading');
      var url = src && !/^data:image\//i.test(src) ? absolute(src) : src;
      img.setAttribute('data-pelto-src', url);
      if (!url) img.removeAttribute('src');
      else img.setAttribute('src', /^data:image\//i.test(url) || !/^https?:/i.test(url) ? url : imageAddress(url));
    });
  }
  // Parsed by DOMParser, whose document runs nothing and loads nothing.
  function cleanedFragment(html) {
    var doc = new DOMParser().parseFromString('<!DOCTYPE html><body>' + (html || ''), 'text/html');
    cleanNode(doc.body);
    var fragment = document.createDocumentFragment();
    while (doc.body.firstChild)
      fragment.appendChild(document.adoptNode(doc.body.firstChild));
    return fragment;
  }

  // ---- layout and pages -----------------------------------------------------------------
  function pageStep() {
    var article = el('pelto-article');
    var style = getComputedStyle(el('pelto-page'));
    var width = window.innerWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    return {width: Math.max(width, 50), gap: parseFloat(style.paddingLeft) + parseFloat(style.paddingRight), article: article};
  }
  function layoutPages() {
    var step = pageStep();
    var article = step.article;
    if (!state.paged) {
      document.documentElement.classList.remove('paged');
      article.style.columnWidth = article.style.columnGap = article.style.transform = article.style.width = '';
      state.total = 1;
      state.page = 1;
      return;
    }
    document.documentElement.classList.add('paged');
    article.style.width = step.width + 'px';
    article.style.columnWidth = step.width + 'px';
    article.style.columnGap = step.gap + 'px';
    var stride = step.width + step.gap;
    state.total = Math.max(1, Math.round((article.scrollWidth + step.gap) / stride));
    state.page = Math.min(Math.max(state.page, 1), state.total);
    showPage(false);
  }
  function showPage(report) {
    var step = pageStep();
    step.article.style.transform = 'translateX(' + (-(state.page - 1) * (step.width + step.gap)) + 'px)';
    if (report !== false) reportPages();
  }
  function reportPages() {
    if (state.paged) callApp('resetPageNumbers', {total: state.total, current: state.page});
  }
  function progress() {
    if (state.paged)
      return state.total > 1 ? (state.page - 1) / (state.total - 1) : 0;
    var room = document.documentElement.scrollHeight - window.innerHeight;
    return room > 0 ? Math.min(1, Math.max(0, window.scrollY / room)) : 0;
  }
  function goProgress(value) {
    var p = typeof value === 'number' && isFinite(value) ? Math.min(1, Math.max(0, value)) : 0;
    if (state.paged) {
      state.page = Math.round(p * (state.total - 1)) + 1;
      showPage();
    } else {
      window.scrollTo(0, p * (document.documentElement.scrollHeight - window.innerHeight));
      // A move of ours is no reading gesture: the bars stay as they are.
      state.lastScrollY = window.scrollY;
    }
  }
  function relayoutKeeping() {
    var p = progress();
    layoutPages();
    goProgress(p);
  }
  function gotoPage(n) {
    if (!state.paged) return;
    state.page = Math.min(Math.max(Math.floor(Number(n)) || 1, 1), state.total);
    showPage();
  }
  function elementPage(node) {
    var step = pageStep();
    var rect = node.getBoundingClientRect();
    var offset = rect.left - el('pelto-page').getBoundingClientRect().left - parseFloat(getComputedStyle(el('pelto-page')).paddingLeft);
    return Math.floor((offset + (state.page - 1) * (step.width + step.gap)) / (step.width + step.gap)) + 1;
  }
  function reveal(node) {
    if (!node) return;
    if (state.paged) gotoPage(elementPage(node));
    else node.scrollIntoView({block: 'center', behavior: state.animation ? 'smooth' : 'auto'});
  }
  function toolbar(show) {
    state.toolbarShown = show;
    if (show) callApp('showToolbar', !state.paged && window.scrollY > window.innerHeight, state.paged);
    else callApp('hideToolbar');
  }

  // ---- marks ------------------------------------------------------------------------------
  function uuid() {
    return 'xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx'.replace(/[xy]/g, function (c) {
      var r = crypto.getRandomValues(new Uint8Array(1))[0] & 15;
      return (c === 'x' ? r : (r & 3 | 8)).toString(16);
    });
  }
  function marksOf(id) {
    return Array.prototype.filter.call(document.querySelectorAll('plmark'), function (m) { return m.getAttribute('plm-id') === id; });
  }
  function textNodesIn(range) {
    var nodes = [];
    var walker = document.createTreeWalker(el('pelto-content'), NodeFilter.SHOW_TEXT);
    while (walker.nextNode()) {
      if (range.intersectsNode(walker.currentNode) && walker.currentNode.nodeValue.length) nodes.push(walker.currentNode);
    }
    return nodes;
  }
  function wrapRange(range, id, style) {
    var texts = [];
    textNodesIn(range).forEach(function (node) {
      var start = node === range.startContainer ? range.startOffset : 0;
      var end = node === range.endContainer ? range.endOffset : node.nodeValue.length;
      if (end <= start) return;
      var middle = node.splitText(start);
      middle.splitText(end - start);
      var mark = document.createElement('plmark');
      mark.setAttribute('plm-id', id);
      mark.className = 'plm-' + style;
      middle.parentNode.insertBefore(mark, middle);
      mark.appendChild(middle);
      texts.push(mark.textContent);
    });
    return texts.join('');
  }
  function unwrap(node) {
    var parent = node.parentNode;
    while (node.firstChild) parent.insertBefore(node.firstChild, node);
    parent.removeChild(node);
    parent.normalize();
  }
  function setNoteFlag(id, on) {
    var marks = marksOf(id);
    marks.forEach(function (m) { m.classList.remove('plm-has-note'); });
    if (on && marks.length) marks[marks.length - 1].classList.add('plm-has-note');
  }
  function contentHTML() {
    var copy = el('pelto-content').cloneNode(true);
    copy.querySelectorAll('.pelto-hit').forEach(unwrap);
    copy.querySelectorAll('img').forEach(function (img) {
      var original = img.getAttribute('data-pelto-src');
      img.removeAttribute('data-pelto-src');
      if (original) img.setAttribute('src', original);
    });
    copy.querySelectorAll('a[data-pelto-href]').forEach(function (a) { a.removeAttribute('data-pelto-href'); });
    copy.querySelectorAll('plmark').forEach(function (m) { m.classList.remove('plm-has-note'); });
    return copy.innerHTML;
  }
  function menuAt(rect, markUUID, load) {
    state.menuMarkUUID = markUUID;
    callApp('markNote.updateContextMenuPos', {show: true, x: rect.left + rect.width / 2, y: rect.bottom, markUUID: markUUID, needLoadMarkNote: load});
  }
  function hideMenu() {
    if (state.selectionRange || state.menuMarkUUID) callApp('markNote.updateContextMenuPos', {show: false});
    state.selectionRange = null;
    state.menuMarkUUID = null;
  }

  // ---- in-article search ------------------------------------------------------------------
  function clearHits() {
    document.querySelectorAll('.pelto-hit').forEach(unwrap);
    state.hits = [];
    state.currentHit = 0;
  }
  // Room at the top for the app's search bar while a search is open; what was on the screen
  // stays there.
  var kSearchBarBand = 96;
  function setSearchInset(on) {
    var root = document.documentElement;
    if (root.classList.contains('pelto-searching') === on) return;
    var before = window.scrollY;
    root.classList.toggle('pelto-searching', on);
    if (!state.paged && before > 0) window.scrollTo(0, Math.max(0, before + (on ? kSearchBarBand : -kSearchBarBand)));
    state.lastScrollY = window.scrollY;
  }
  function escapeRegExp(text) { return text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&'); }
  function findNow(options) {
    clearHits();
    setSearchInset(true);
    var text = String(options.text || '');
    var words = options.splitTextBySpace ? text.split(/\s+/) : [text];
    words = words.filter(function (w) { return w.length; }).map(escapeRegExp);
    if (!words.length) return -1;
    var pattern = new RegExp(words.join('|'), options.caseSensitive ? 'g' : 'gi');
    var walker = document.createTreeWalker(el('pelto-article'), NodeFilter.SHOW_TEXT);
    var nodes = [];
    while (walker.nextNode()) nodes.push(walker.currentNode);
    nodes.forEach(function (node) {
      var value = node.nodeValue, match, last = 0, pieces = [];
      pattern.lastIndex = 0;
      while ((match = pattern.exec(value)) !== null) {
        if (!match[0].length) { pattern.lastIndex++; continue; }
        pieces.push([match.index, match.index + match[0].length]);
      }
      if (!pieces.length) return;
      var fragment = document.createDocumentFragment();
      pieces.forEach(function (piece) {
        fragment.appendChild(document.createTextNode(value.slice(last, piece[0])));
        var hit = document.createElement('span');
        hit.className = 'pelto-hit';
        hit.textContent = value.slice(piece[0], piece[1]);
        fragment.appendChild(hit);
        state.hits.push(hit);
        last = piece[1];
      });
      fragment.appendChild(document.createTextNode(value.slice(last)));
      node.parentNode.replaceChild(fragment, node);
    });
    return state.hits.length ? state.hits.length : -1;
  }
  // A search tied to a render waits for the content of that render.
  function findText(options) {
    options = options || {};
    if (options.searchID !== null && options.searchID !== undefined && options.searchID !== state.searchID) {
      return new Promise(function (resolve) { state.pendingFinds.push({options: options, resolve: resolve}); });
    }
    return findNow(options);
  }
  function runPendingFinds() {
    var still = [];
    state.pendingFinds.forEach(function (pending) {
      if (pending.options.searchID === state.searchID) pending.resolve(findNow(pending.options));
      else still.push(pending);
    });
    state.pendingFinds = still;
  }

  // ---- the object the app calls -------------------------------------------------------------
  var pelto = {
    render: function (options) {
      options = options || {};
      hideMenu();
      clearHits();
      if (options.imageServeAddr !== undefined) state.imageServeAddr = options.imageServeAddr || '';
      if (options.sourceURL !== undefined) state.sourceURL = options.sourceURL || '';
      state.searchID = options.searchID === undefined ? null : options.searchID;
      if (options.title !== undefined) el('pelto-title').textContent = options.title || '';
      if (options.summary !== undefined) el('pelto-summary').textContent = options.summary || '';
      var keep = options.progress === undefined && options.jump2NoteUUID === undefined ? progress() : null;
      var content = el('pelto-content');
      content.textContent = '';
      content.appendChild(cleanedFragment(options.content));
      state.page = 1;
      layoutPages();
      if (options.jump2NoteUUID !== undefined) pelto.jump2Mark(options.jump2NoteUUID);
      else goProgress(options.progress !== undefined ? options.progress : keep);
      state.lastScrollY = window.scrollY;
      content.querySelectorAll('img').forEach(function (img) {
        img.addEventListener('load', function () { if (state.paged) relayoutKeeping(); }, {once: true});
      });
      runPendingFinds();
      toolbar(true);
      reportPages();
      return true;
    },
    clear: function () {
      hideMenu();
      clearHits();
      el('pelto-title').textContent = '';
      el('pelto-summary').textContent = '';
      el('pelto-content').textContent = '';
      state.searchID = null;
      state.page = state.total = 1;
      layoutPages();
      window.scrollTo(0, 0);
      return true;
    },
    setTitle: function (title) { el('pelto-title').textContent = title || ''; relayoutKeeping(); return true; },
    updateSummary: function (value) { el('pelto-summary').textContent = (value && value.summary) || ''; relayoutKeeping(); return true; },
    initNoteFlagsForNewArticle: function (uuids) {
      document.querySelectorAll('plmark.plm-has-note').forEach(function (m) { m.classList.remove('plm-has-note'); });
      (uuids || []).forEach(function (id) { setNoteFlag(String(id), true); });
      return true;
    },
    addNoteFlagByMarkID: function (id) { setNoteFlag(String(id), true); return true; },
    removeNoteFlagByMarkID: function (id) { setNoteFlag(String(id), false); return true; },
    getScrollPercentage: function () { return progress(); },
    goScrollPositionInPercentage: function (value) { goProgress(value); return true; },
    nextPage: function () {
      if (state.paged) gotoPage(state.page + 1);
      else window.scrollBy({top: window.innerHeight * 0.9, behavior: state.animation ? 'smooth' : 'auto'});
      return true;
    },
    prevPage: function () {
      if (state.paged) gotoPage(state.page - 1);
      else window.scrollBy({top: -window.innerHeight * 0.9, behavior: state.animation ? 'smooth' : 'auto'});
      return true;
    },
    gotoPage: function (n) { gotoPage(n); return true; },
    jump2Mark: function (id) { reveal(marksOf(String(id))[0]); return true; },
    themeMode: function (mode) { document.documentElement.setAttribute('data-theme', mode === 'dark' ? 'dark' : 'light'); return true; },
    useAnimation: function (on) { state.animation = !!on; document.documentElement.classList.toggle('animated', !!on); return true; },
    updateReaderSetting: function (s) {
      s = s || {};
      if (typeof s.fontSize === 'number') setVar('--font-size', s.fontSize + 'px');
      if (typeof s.secondaryFontSize === 'number') setVar('--secondary-size', s.secondaryFontSize + 'px');
      if (typeof s.lineHeight === 'number') setVar('--line-height', String(s.lineHeight));
      if (typeof s.letterSpacing === 'number') setVar('--letter-spacing', s.letterSpacing + 'px');
      setVar('--text-align', s.textAlign || 'start');
      if (typeof s.textIndent === 'number') setVar('--text-indent', s.textIndent + 'em');
      if (typeof s.paragraphSpacing === 'number') setVar('--paragraph-spacing', s.paragraphSpacing + 'em');
      relayoutKeeping();
      return true;
    },
    loadFontFace: function (source, family) {
      if (!source || !family) return pelto.setFontFamily('', '');
      var face = new FontFace(family, 'url(' + JSON.stringify(String(source)) + ')');
      face.load().then(function (loaded) {
        document.fonts.add(loaded);
        setVar('--font-family', JSON.stringify(String(family)) + ', system-ui, serif');
        relayoutKeeping();
      }, function () { pelto.setFontFamily('', ''); });
      return true;
    },
    setFontFamily: function (family) {
      document.documentElement.style.removeProperty('--font-family');
      if (family) setVar('--font-family', JSON.stringify(String(family)) + ', system-ui, serif');
      relayoutKeeping();
      return true;
    },
    customize: function (theme) {
      theme = theme || {};
      var names = ['--bg', '--text', '--secondary', '--link', '--block-bg', '--block-border', '--bg-image',
                   '--pad-left', '--pad-right', '--pad-top', '--pad-bottom'];
      names.forEach(function (n) { document.documentElement.style.removeProperty(n); });
      if (!theme.enable) {
        var hadPages = state.paged;
        state.paged = false;
        relayoutKeeping();
        if (hadPages) toolbar(true);
        return true;
      }
      var colour = function (name, value) { if (typeof value === 'string' && /^#[0-9a-f]{8}$/i.test(value)) setVar(name, value); };
      colour('--bg', theme.backgroundColor);
      colour('--text', theme.textColor);
      colour('--secondary', theme.secondaryTextColor);
      colour('--link', theme.linkColor);
      colour('--block-bg', theme.blockBackgroundColor);
      colour('--block-border', theme.blockLeftBorderColor);
      if (typeof theme.backgroundImage === 'string' && theme.backgroundImage)
        setVar('--bg-image', 'url(' + JSON.stringify(new URL(theme.backgroundImage, 'file:///').href) + ')');
      var pad = theme.pagePadding || {};
      ['left', 'right', 'top', 'bottom'].forEach(function (side) {
        if (typeof pad[side] === 'number') setVar('--pad-' + side, pad[side] + 'px');
      });
      var wasPaged = state.paged;
      state.paged = theme.scroll === 1;
      relayoutKeeping();
      reportPages();
      if (wasPaged !== state.paged) toolbar(true);
      return true;
    },
    setImagelessMode: function (on) { document.documentElement.classList.toggle('imageless', !!on); relayoutKeeping(); return true; },
    setTouchForPagination: function (on) { state.touchPaging = !!on; return true; },
    getSelectedText: function () {
      var selection = window.getSelection();
      var text = selection ? selection.toString() : '';
      return text ? text : null;
    },
    onColorButtonClick: function (style) {
      var range = state.selectionRange;
      if (state.menuMarkUUID) {
        var id = state.menuMarkUUID;
        marksOf(id).forEach(function (m) { m.className = 'plm-' + style + (m.classList.contains('plm-has-note') ? ' plm-has-note' : ''); });
        callApp('markNote.update', {uuid: id, style: String(style), note: null});
        callApp('saveEditedContent', contentHTML());
        hideMenu();
        return true;
      }
      if (!range || range.collapsed) return false;
      var markID = uuid();
      var text = wrapRange(range, markID, String(style));
      window.getSelection().removeAllRanges();
      hideMenu();
      if (!text) return false;
      callApp('markNote.create', {uuid: markID, text: text, note: '', style: String(style)});
      callApp('saveEditedContent', contentHTML());
      return true;
    },
    onRemoveMarkButtonClick: function () {
      var id = state.menuMarkUUID;
      if (!id) return false;
      marksOf(id).forEach(unwrap);
      hideMenu();
      callApp('markNote.remove', id);
      callApp('saveEditedContent', contentHTML());
      return true;
    },
    callAsyncFunc: function (call) {
      call = call || {};
      var fn = call.name === 'findText' ? findText : null;
      Promise.resolve(fn ? fn.apply(null, call.args || []) : null).then(function (result) {
        callApp('callAsyncFuncResponse', {id: call.id, result: result});
      }, function () {
        callApp('callAsyncFuncResponse', {id: call.id, result: null});
      });
      return true;
    },
    // The app hid or showed its bars by itself; the page's next tap toggles from there.
    setToolbarShown: function (shown) {
      state.toolbarShown = !!shown;
      return true;
    },
    search: {
      jump: function (n) {
        var index = Math.floor(Number(n)) - 1;
        var hit = state.hits[index];
        if (!hit) return [];
        state.hits.forEach(function (h) { h.classList.remove('pelto-hit-current'); });
        hit.classList.add('pelto-hit-current');
        state.currentHit = index + 1;
        if (state.paged) gotoPage(elementPage(hit));
        else hit.scrollIntoView({block: 'center'});
        return Array.prototype.map.call(hit.getClientRects(), function (r) {
          return {x: r.left, y: r.top, w: r.width, h: r.height};
        });
      },
      clear: function () { clearHits(); setSearchInset(false); return true; }
    }
  };
  window.pelto = pelto;

  // ---- the reader's own input ----------------------------------------------------------------
  document.addEventListener('click', function (event) {
    var link = event.target.closest && event.target.closest('a');
    if (link) {
      event.preventDefault();
      callApp('openLink', link.getAttribute('data-pelto-href') || link.getAttribute('href') || '');
      return;
    }
    var img = event.target.closest && event.target.closest('#pelto-content img');
    if (img) {
      var images = Array.prototype.slice.call(el('pelto-content').querySelectorAll('img'));
      callApp('openImage', {current: images.indexOf(img), list: images.map(function (i) { return i.getAttribute('data-pelto-src') || ''; })});
      return;
    }
    var mark = event.target.closest && event.target.closest('plmark');
    if (mark) {
      menuAt(mark.getBoundingClientRect(), mark.getAttribute('plm-id'), true);
      return;
    }
    var selection = window.getSelection();
    if (selection && !selection.isCollapsed) return;
    if (state.selectionRange || state.menuMarkUUID) { hideMenu(); return; }
    if (state.paged && state.touchPaging) {
      if (event.clientX < window.innerWidth / 3) { pelto.prevPage(); return; }
      if (event.clientX > window.innerWidth * 2 / 3) { pelto.nextPage(); return; }
    }
    toolbar(!state.toolbarShown);
  });
  document.addEventListener('mouseup', function () {
    setTimeout(function () {
      var selection = window.getSelection();
      if (!selection || selection.isCollapsed || !selection.rangeCount) return;
      var range = selection.getRangeAt(0);
      if (!el('pelto-content').contains(range.commonAncestorContainer)) return;
      state.selectionRange = range.cloneRange();
      state.menuMarkUUID = null;
      menuAt(range.getBoundingClientRect(), null, false);
    }, 0);
  });
  document.addEventListener('keydown', function (event) {
    if (event.ctrlKey || event.metaKey || event.altKey) return;
    var forward = ['ArrowRight', 'PageDown', ' '].indexOf(event.key) >= 0 || state.paged && event.key === 'ArrowDown';
    var backward = ['ArrowLeft', 'PageUp'].indexOf(event.key) >= 0 || state.paged && event.key === 'ArrowUp';
    if (!state.paged && (event.key === 'ArrowRight' || event.key === 'ArrowLeft')) return;
    if (forward) { event.preventDefault(); pelto.nextPage(); }
    else if (backward) { event.preventDefault(); pelto.prevPage(); }
  });
  var wheelLock = 0;
  document.addEventListener('wheel', function (event) {
    if (!state.paged) return;
    event.preventDefault();
    var now = Date.now();
    if (now < wheelLock || Math.abs(event.deltaY) + Math.abs(event.deltaX) < 4) return;
    wheelLock = now + 350;
    if (event.deltaY + event.deltaX > 0) pelto.nextPage(); else pelto.prevPage();
  }, {passive: false});
  window.addEventListener('scroll', function () {
    if (state.paged) return;
    var y = window.scrollY;
    if (y > state.lastScrollY + 40 && state.toolbarShown) toolbar(false);
    else if (y < state.lastScrollY - 40 && !state.toolbarShown) toolbar(true);
    if (Math.abs(y - state.lastScrollY) > 40) state.lastScrollY = y;
  }, {passive: true});
  window.addEventListener('resize', function () { relayoutKeeping(); reportPages(); });
  document.addEventListener('dragstart', function (event) { event.preventDefault(); });
})();
