import { createApp, type Component } from 'vue'
import { isWidgetPath } from './route'

// Each window loads only its own page: the island never carries the panel's charts.
const page: Promise<{ default: Component }> = isWidgetPath(location.pathname)
  ? import('./island/WidgetIsland.vue')
  : import('./main/MainPanel.vue')
void page.then((m) => createApp(m.default).mount('#app'))
