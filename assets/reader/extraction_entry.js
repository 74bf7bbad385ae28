// The extraction entry of the reader script: __pelto__.extractContent hands the article of
// the page it was injected into to the app's articleContent handler. The build puts the
// extraction library's source above this, inside the same function.
//
// The script arrives while the page may still be parsing, or still building its text with
// script; apiReady waits until the document is parsed and has settled, so that the article
// read is the one a person would see, but never for pictures or other sub-resources.
  // A DOM quiet this long has settled.
  var kQuietMs = 200;
  // An article of this many characters is taken once the DOM is quiet, or this long after
  // parsing even on a page that never stops changing (tickers, rotating ads).
  var kSolidLength = 500;
  var kSolidWaitMs = 1500;
  // Less than that may be a page whose script has not filled it yet: it waits for a longer
  // quiet, and never longer than the limit after parsing.
  var kThinQuietMs = 1500;
  var kThinWaitMs = 10000;

  function callApp(name, value) {
    return value === undefined ? window.hostbridge.callHandler(name) : window.hostbridge.callHandler(name, value);
  }

  function now() {
    return Date.now();
  }

  function collapsed(text) {
    return String(text || '').replace(/\s+/g, ' ').trim();
  }

  // The title itself and the title with a site name cut off at either end ("标题_新浪网",
  // "Site | Title").
  var kTitleSeparator = /\s+[-|–—·:»«\/]+\s+|\s*[|｜_–—·»«]\s*|-/g;
  function titleForms(title) {
    var full = collapsed(title);
    var forms = full ? [full] : [];
    var match;
    kTitleSeparator.lastIndex = 0;
    while ((match = kTitleSeparator.exec(full)) !== null) {
      var before = collapsed(full.slice(0, match.index));
      var after = collapsed(full.slice(match.index + match[0].length));
      if (before)
        forms.push(before);
      if (after)
        forms.push(after);
      if (match[0].length === 0)
        kTitleSeparator.lastIndex++;
    }
    return forms;
  }

  // The library drops a heading that repeats the title by comparing words, which finds none
  // in Chinese; the reader shows the title above the article, so a first heading equal to it
  // goes here, in any script.
  function withoutRepeatedTitle(body, title) {
    var heading = body.querySelector('h1, h2, h3, h4, h5, h6');
    if (!heading)
      return false;
    var text = collapsed(heading.textContent);
    if (!text || titleForms(title).indexOf(text) < 0)
      return false;
    heading.parentNode.removeChild(heading);
    return true;
  }

  function extract() {
    // The library takes the document apart while it works: it gets a copy.
    var article = new Readability(document.cloneNode(true), {keepClasses: false}).parse();
    if (!article || !article.content || !article.textContent || !article.textContent.trim())
      return {error: 'no contents'};
    var title = article.title || document.title || '';
    var content = new DOMParser().parseFromString(article.content, 'text/html').body;
    var html = withoutRepeatedTitle(content, title) ? content.innerHTML : article.content;
    var text = content.textContent.trim();
    if (!text)
      return {error: 'no contents'};
    return {
      content: html,
      title: title,
      length: text.length,
      imageCount: content.querySelectorAll('img').length
    };
  }

  function extractSafely() {
    try {
      return extract();
    } catch (e) {
      return {error: String((e && e.message) || e)};
    }
  }

  function isSolid(answer) {
    return !answer.error && answer.length >= kSolidLength;
  }

  // Calls settled() once the document is parsed and has settled: deferred scripts and the
  // page's load are not waited for.
  function whenSettled(settled) {
    var lastChange = now();
    var observer = new MutationObserver(function () {
      lastChange = now();
    });
    observer.observe(document, {childList: true, subtree: true, characterData: true});

    function finish() {
      observer.disconnect();
      settled();
    }

    function attempt(parsedAt) {
      var quiet = now() - lastChange;
      var waited = now() - parsedAt;
      if (quiet < kQuietMs && waited < kSolidWaitMs) {
        setTimeout(function () { attempt(parsedAt); }, kQuietMs - quiet);
        return;
      }
      if (isSolid(extractSafely()) || quiet >= kThinQuietMs || waited >= kThinWaitMs) {
        finish();
        return;
      }
      // Thin so far: a script may still be filling the article. Read it again once a change
      // has settled; give up after a long quiet.
      var attemptedAt = now();
      (function recheck() {
        var sinceChange = now() - lastChange;
        if (lastChange > attemptedAt && sinceChange >= kQuietMs)
          attempt(parsedAt);
        else if (sinceChange >= kThinQuietMs || now() - parsedAt >= kThinWaitMs)
          finish();
        else
          setTimeout(recheck, kQuietMs);
      })();
    }

    function parsed() {
      return document.readyState !== 'loading';
    }
    // A picture, a video or plain text shown as a document is built by no script.
    if (!/html/i.test(document.contentType || 'text/html')) {
      finish();
      return;
    }
    if (parsed()) {
      attempt(now());
      return;
    }
    document.addEventListener('readystatechange', function onChange() {
      if (!parsed())
        return;
      document.removeEventListener('readystatechange', onChange);
      attempt(now());
    });
  }

  // The reader page carries the same script for its own part (reader_page.js).
  if (document.documentElement && document.documentElement.getAttribute('data-page') === 'reader')
    return;
  if (!window.__pelto__) {
    window.__pelto__ = {
      extractContent: function () {
        callApp('articleContent', extractSafely());
        return true;
      }
    };
    whenSettled(function () {
      callApp('apiReady');
    });
  }
