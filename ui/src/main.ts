import { createApp } from 'vue'
import { isWidgetPath } from './route'
import { createPageI18n, startLanguage } from './shared/i18n'
import { restoreFromHost } from './store/settings'

// Each window loads only its own page: the island never carries the panel's charts. The language
// is known before the first display, so no text changes language as the page appears. What the
// store lost is given back by the host before anything reads it.
const page = isWidgetPath(location.pathname) ? import('./island/islandPage') : import('./main/panelPage')
void Promise.all([page, restoreFromHost().then(startLanguage)]).then(([m, language]) =>
  createApp(m.default).use(createPageI18n(m.messages, language)).mount('#app'),
)
