// The extraction entry of the reader script: __pelto__.extractContent hands the article of
// the page it was injected into to the app's articleContent handler. The build puts the
// extraction library's source above this, inside the same function.
  function callApp(name, value) {
    return value === undefined ? window.hostbridge.callHandler(name) : window.hostbridge.callHandler(name, value);
  }

  function imageCountOf(html) {
    return new DOMParser().parseFromString(html, 'text/html').querySelectorAll('img').length;
  }

  function extract() {
    // The library takes the document apart while it works: it gets a copy.
    var article = new Readability(document.cloneNode(true), {keepClasses: false}).parse();
    if (!article || !article.content || !article.textContent || !article.textContent.trim())
      return {error: 'no contents'};
    return {
      content: article.content,
      title: article.title || document.title || '',
      length: article.textContent.trim().length,
      imageCount: imageCountOf(article.content)
    };
  }

  // The reader page carries the same script for its own part (reader_page.js).
  if (document.documentElement.getAttribute('data-page') === 'reader')
    return;
  if (!window.__pelto__) {
    window.__pelto__ = {
      extractContent: function () {
        var answer;
        try {
          answer = extract();
        } catch (e) {
          answer = {error: String((e && e.message) || e)};
        }
        callApp('articleContent', answer);
        return true;
      }
    };
  }
  callApp('apiReady');
