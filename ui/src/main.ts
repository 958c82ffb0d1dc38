import { createApp } from 'vue'
import { isWidgetPath } from './route'
import MainPanel from './main/MainPanel.vue'
import WidgetIsland from './island/WidgetIsland.vue'

createApp(isWidgetPath(location.pathname) ? WidgetIsland : MainPanel).mount('#app')
