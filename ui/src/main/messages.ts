import type { PageMessages } from '../shared/i18n'
import en from './locales/en.json'
import zhCN from './locales/zh-CN.json'

export const messages: PageMessages = { 'zh-CN': zhCN, en }
